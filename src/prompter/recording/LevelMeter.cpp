/*
 * Draws the recorder's level as a bar and reads it out to screen readers. A change in the recorder
 * or its meter leads to `refresh`, which sends the animation `m_fill` towards the new level, and
 * each of its steps repaints the bar. Only the length is animated; colour, dimming and clip mark
 * are taken from the recorder when painting.
 */
#include "prompter/recording/LevelMeter.h"

#include "base/Numbers.h"
#include "recording/Recorder.h"
#include "widgets/Painting.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace velisto {

namespace {

constexpr int barHeight = 8;
constexpr double offOpacity = 0.4;
constexpr double clipMarkWidth = 1.5;

// Both limits belong to the calmer tone: 0.8 is still ok, 0.9 is caution and 0.96 is too loud.
Tone toneOf(double level)
{
    constexpr double loud = 0.8;
    constexpr double tooLoud = 0.95;
    return level > tooLoud ? Palette::tooLong : level > loud ? Palette::caution : Palette::ok;
}

class AccessibleMeter : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    // Qt may offer objects of other classes to this function; null leaves them to other factories.
    static QAccessibleInterface* create(const QString&, QObject* object)
    {
        auto* const meter = qobject_cast<LevelMeter*>(object);
        // Qt's bridge knows no level bar; a progress bar is read the same way.
        return meter ? new AccessibleMeter(meter, QAccessible::ProgressBar) : nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? static_cast<LevelMeter*>(widget())->spokenValue()
                                          : QAccessibleWidget::text(kind);
    }
};

} // namespace

LevelMeter::LevelMeter(const Recorder& recorder, int width, Tone track)
    : m_recorder(recorder)
    , m_track(track)
{
    QAccessible::installFactory(AccessibleMeter::create);
    setAccessibleName("Pegel");
    setFixedSize(width, barHeight);
    Motion::level.applyTo(m_fill);
    // Equal ends give the animation a value before the first change, and `refresh` compares with
    // the end value.
    m_fill.setStartValue(level());
    m_fill.setEndValue(level());
    connect(&m_fill, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    observe({&recorder, &recorder.meter}, this, [this] { refresh(); });
}

QString LevelMeter::spokenValue() const
{
    // A level of 0.5 is read as "50 Prozent".
    return m_recorder.isOn() ? QString::number(saturated<int>(level() * 100)) + " Prozent" : "Mikrofon aus";
}

double LevelMeter::level() const
{
    return m_recorder.isOn() ? m_recorder.meter.level() : 0;
}

void LevelMeter::refresh()
{
    // Repaints even if the level is the same, because clipping or switching off may have changed.
    update();
    if (m_fill.endValue() == level())
        return;
    // A visible bar goes on from the length it shows: at 0.3 on its way to 0.5, a new level of 0.7
    // takes it from 0.3 to 0.7 without a jump. A hidden one takes the new level at once.
    m_fill.setStartValue(isVisible() ? m_fill.currentValue() : level());
    m_fill.setEndValue(level());
    m_fill.setCurrentTime(0);
    if (isVisible())
        m_fill.start();
}

void LevelMeter::paintEvent(QPaintEvent*)
{
    constexpr double radius = barHeight / 2.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_recorder.isOn() ? 1 : offOpacity);
    paintBox(painter, rect(), radius, m_track.on(this));
    // A filling narrower than one pixel is left out.
    if (const double filled = m_fill.currentValue().toDouble() * width(); filled >= 1)
        paintBox(painter, QRectF(0, 0, filled, barHeight), radius, toneOf(level()).on(this));
    if (m_recorder.isOn() && m_recorder.meter.clipping()) {
        // The pen is centred on its path, so the frame moves in by half its width, 0.75, to stay
        // inside the widget; the radius shrinks with it from 4 to 3.25.
        constexpr double inset = clipMarkWidth / 2;
        painter.setPen({Palette::tooLong.on(this), clipMarkWidth});
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    }
}

} // namespace velisto
