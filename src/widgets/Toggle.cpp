/*
 * Draws a check box as a sliding switch. The checked state changes at once; `toggled` then starts
 * an animation from 0 to 1, whose steps ask for repaints, and `paintEvent` works out the knob's
 * place from both.
 */
#include "widgets/Toggle.h"

#include "widgets/Painting.h"
#include "widgets/PlainText.h"

#include <QPainter>

namespace velisto {
namespace {

constexpr QSize trackSize{32, 18};
constexpr int knobInset = 2;

} // namespace

Toggle::Toggle(const QString& title)
    : QCheckBox(withoutMnemonics(title))
    , m_shownTitle(title)
{
    setAccessibleName(title);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Motion::ui.applyTo(m_slide);
    m_slide.setStartValue(0.0);
    m_slide.setEndValue(1.0);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&m_slide, &QVariantAnimation::finished, this, qOverload<>(&QWidget::update));
    connect(this, &QCheckBox::toggled, this, [this] { m_slide.start(); });
}

void Toggle::hideTitle()
{
    // Only the drawn title and its width go; the accessible name stays.
    m_shownTitle.clear();
    updateGeometry();
}

QSize Toggle::sizeHint() const
{
    const int title = m_shownTitle.isEmpty() ? 0 : Space::s + fontMetrics().horizontalAdvance(m_shownTitle) + 1;
    return {trackSize.width() + title, ControlHeight::small};
}

void Toggle::paintEvent(QPaintEvent*)
{
    // An animation at rest counts as arrived, so a switch that has not been toggled yet is drawn
    // in its final place. A quarter of the way through switching off, `on` is 0.75.
    const double arrived = m_slide.state() == QAbstractAnimation::Running ? m_slide.currentValue().toDouble() : 1;
    const double on = isChecked() ? arrived : 1 - arrived;
    const QRectF track(QPointF(0, (height() - trackSize.height()) / 2.0), trackSize);
    const double knob = track.height() - 2 * knobInset;

    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(trackSize.width() + Space::s, 0, 0, 0), Qt::AlignVCenter, m_shownTitle);
    painter.setOpacity(isEnabled() ? 1 : disabledOpacity);
    paintBox(painter, track, track.height(), Palette::track.on(this));
    paintBox(painter, track, track.height(), faded(Palette::accent.on(this), on));
    // The knob measures 18 - 2 * 2 = 14. Its left edge goes from 2 to 2 + (32 - 18) = 16, which
    // leaves 2 free at either end.
    paintKnob(painter, {knobInset + on * (track.width() - track.height()), track.top() + knobInset, knob, knob});
    if (showsFocus(this))
        paintFocusRing(painter, track, track.height(), (isChecked() ? Palette::text : Palette::accent).on(this));
}

} // namespace velisto
