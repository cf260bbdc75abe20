#pragma once

#include "widgets/AccessibleContent.h"

#include <QSlider>

namespace velisto {

/// A horizontal slider over real numbers. Its signals report only what the user does. A screen reader reads and sets
/// its value in these numbers, not in the positions of the knob.
class Slider : public QSlider, public AccessibleContent {
    Q_OBJECT

public:
    /// A `step` of 0 makes it continuous.
    Slider(const QString& title, double low, double high, double step = 0);

    void setLimits(double low, double high);

    double number() const;
    /// Ignored while the user holds the knob.
    void setNumber(double number);
    /// As the user would, with `moved` and `committed`. A screen reader sets its value so.
    void choose(double number);

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Slider; }
    std::optional<AccessibleValue> accessibleValue() const override;
    void setAccessibleValue(double value) override { choose(value); }

signals:
    void moved(double number);
    /// A change is complete: the knob was let go, or a key or the wheel has moved it.
    void committed(double number);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int positionOf(double number) const;
    /// Of a key press. The smallest change of a continuous slider is far smaller.
    double keyStep() const;

    double m_low = 0;
    double m_high = 1;
    double m_step;
    bool m_pressing = false; ///< A press beside the knob moves it before the drag begins.
    bool m_showing = false;  ///< The value is being set from outside.
};

} // namespace velisto
