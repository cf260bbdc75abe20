/*
 * Maps real numbers to the whole-number positions of a `QSlider` and back. The position is the
 * only state of the value: `number` derives it from the limits and the step, and `positionOf`
 * inverts that. Changes from `setNumber` and `setLimits` run under `m_showing`, which keeps the
 * `valueChanged` handler from reporting them.
 */
#include "widgets/Slider.h"

#include "base/Numbers.h"

#include <QScopedValueRollback>

namespace velisto {
namespace {

constexpr int continuousPositions = 1'000'000;
constexpr int keyStepsOfRange = 50;

} // namespace

Slider::Slider(const QString& title, double low, double high, double step)
    : QSlider(Qt::Horizontal)
    , m_step(step)
{
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus); // A click on the knob, then the arrow keys.
    setLimits(low, high);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (m_showing)
            return;
        const double chosen = number();
        emit moved(chosen);
        // While the knob is held or being pressed, only `moved` goes out; the release then commits
        // once.
        if (!isSliderDown() && !m_pressing)
            emit committed(chosen);
    });
    connect(this, &QSlider::sliderReleased, this, [this] { emit committed(number()); });
}

void Slider::setLimits(double low, double high)
{
    // A lower maximum can push the position down, and that must not look like the user's doing.
    // Otherwise the position stays, so the number it stands for changes with the limits.
    const QScopedValueRollback showing(m_showing, true);
    m_low = low;
    m_high = high;
    setMaximum(m_step > 0 ? rounded<int>((high - low) / m_step) : continuousPositions);
    setSingleStep(m_step > 0 ? 1 : continuousPositions / keyStepsOfRange);
    setPageStep(std::max(1, maximum() / 10));
}

double Slider::number() const
{
    if (m_step > 0)
        return std::min(m_low + m_step * value(), m_high);
    return std::lerp(m_low, m_high, static_cast<double>(value()) / continuousPositions);
}

void Slider::setNumber(double number)
{
    if (isSliderDown())
        return;
    const QScopedValueRollback showing(m_showing, true);
    setValue(positionOf(number));
}

std::optional<AccessibleValue> Slider::accessibleValue() const
{
    return AccessibleValue{number(), m_low, m_high, keyStep()};
}

void Slider::choose(double number)
{
    // Without `m_showing`, so the handler reports it. If the position stays the same, nothing is
    // emitted.
    setValue(positionOf(number));
}

int Slider::positionOf(double number) const
{
    // An empty range would divide by zero, so it gives 0. From 0 to 10, continuous, 2.5 becomes
    // position 250,000.
    return m_high > m_low ? rounded<int>((std::clamp(number, m_low, m_high) - m_low) / (m_high - m_low) * maximum())
                          : 0;
}

double Slider::keyStep() const
{
    return m_step > 0 ? m_step : (m_high - m_low) / keyStepsOfRange;
}

void Slider::mousePressEvent(QMouseEvent* event)
{
    const QScopedValueRollback pressing(m_pressing, true);
    QSlider::mousePressEvent(event);
}

QSize Slider::sizeHint() const
{
    constexpr int usualWidth = 200;
    return {usualWidth, QSlider::sizeHint().height()};
}

} // namespace velisto
