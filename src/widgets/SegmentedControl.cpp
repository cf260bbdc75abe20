/*
 * Builds a row of checkable buttons, of which one is chosen, on a painted well. Each segment's
 * `toggled` signal drives both the keyboard focus and `chosen`, whether a click, a key or
 * `setCurrentIndex` caused it; `m_showing` holds back `chosen` for changes from code. The checked
 * button itself is the only record of the current index.
 */
#include "widgets/SegmentedControl.h"

#include "widgets/Layouts.h"
#include "widgets/Painting.h"

#include <QApplication>
#include <QPainter>
#include <QScopedValueRollback>

namespace velisto {
namespace {

constexpr int wellPadding = 2;
constexpr int narrowestSegment = 34;
constexpr Tone raised{rgb(0xFFFFFF), rgb(0x414B5B)};

class SegmentButton : public Button {
public:
    explicit SegmentButton(const SegmentedControl::Choice& choice)
        : Button(choice.title, {.icon = choice.icon, .size = ControlSize::small})
    {
        setCheckable(true);
        setAutoExclusive(true);
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // The 0 leaves the height as the button wants it; only the width has a lower limit.
        return (Button::sizeHint() + QSize(Space::xs, 0)).expandedTo({narrowestSegment, 0});
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // An unchecked segment paints no face, so the well behind it shows through.
        if (isChecked()) {
            paintBox(painter, rect(), Radius::control, faded(raised.on(this), isEnabled() ? 1 : disabledOpacity),
                     Palette::hairline.on(this));
        }
        const Tone ink = isChecked() || underMouse() ? Palette::text : Palette::secondary;
        paintLabel(painter, (isEnabled() ? ink : Palette::disabled).on(this));
        if (showsFocus(this))
            paintFocusRing(painter, rect(), Radius::control, Palette::accent.on(this));
    }
};

} // namespace

SegmentedControl::SegmentedControl(const QString& title, const QList<Choice>& choices)
{
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLayout(padded(row({}, 0), wellPadding));
    for (const Choice& choice : choices) {
        auto* segment = new SegmentButton(choice);
        const auto index = static_cast<int>(m_segments.size());
        // A screen reader's "Toggle" checks a segment without a click.
        connect(segment, &Button::toggled, this, [this, segment, index](bool on) {
            // Tab stops at the chosen segment only; the arrow keys move along the others.
            segment->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
            // Focus follows the choice only if it is already within this control, so a change from
            // code does not take the keyboard from another widget.
            if (on && isAncestorOf(QApplication::focusWidget()))
                segment->setFocus();
            if (on && !m_showing)
                emit chosen(index);
        });
        // `toggled` comes only on a change, so a segment that was never checked needs its policy
        // set here.
        segment->setFocusPolicy(Qt::NoFocus);
        layout()->addWidget(segment);
        m_segments.append(segment);
    }
    // Gives Tab a segment to stop at, without emitting `chosen`. There must be at least one
    // choice.
    setCurrentIndex(0);
}

int SegmentedControl::currentIndex() const
{
    // With no segment checked this would be the number of segments, not -1.
    return static_cast<int>(std::ranges::find_if(m_segments, &Button::isChecked) - m_segments.begin());
}

void SegmentedControl::setCurrentIndex(int index)
{
    const QScopedValueRollback showing(m_showing, true);
    // The buttons are auto-exclusive siblings, so checking one unchecks the previous one. The
    // index must be in range.
    m_segments.at(index)->setChecked(true);
}

void SegmentedControl::setIconsOnly(bool iconsOnly)
{
    for (Button* segment : std::as_const(m_segments))
        segment->setIconOnly(iconsOnly);
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The radius grows by the padding, so that the well's corners run parallel to those of the
    // chosen segment.
    paintBox(painter, rect(), Radius::control + wellPadding, Palette::wash.on(this));
}

} // namespace velisto
