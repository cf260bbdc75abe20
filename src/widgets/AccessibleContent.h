#pragma once

#include <QAccessible>
#include <QRect>

#include <functional>
#include <optional>

namespace velisto {

struct AccessibleAction {
    QString name;
    std::function<void()> run;
};

/// A number that a screen reader reads and sets, as it does a slider's.
struct AccessibleValue {
    double current = 0;
    double low = 0;
    double high = 1;
    double step = 0; ///< The change of one key press.
};

/// Something that a widget paints itself, as a screen reader meets it.
struct AccessibleItem {
    QAccessible::Role role = QAccessible::ListItem;
    QString name;
    QString value;
    QString description;
    QRect rect; ///< In the widget.
    QAccessible::State state;
    QList<AccessibleAction> actions;
};

/// A second base class for a widget that has more to tell a screen reader than Qt finds out by itself.
class AccessibleContent {
public:
    virtual QAccessible::Role accessibleRole() const { return QAccessible::Grouping; }
    virtual QList<AccessibleAction> accessibleActions() const { return {}; }
    virtual std::optional<AccessibleValue> accessibleValue() const { return {}; }
    /// Within the limits of the value.
    virtual void setAccessibleValue(double /*value*/) {}

    /// With items, they are the widget's children in place of its child widgets.
    virtual int accessibleItemCount() const { return 0; }
    virtual AccessibleItem accessibleItem(int /*index*/) const { return {}; }

protected:
    AccessibleContent();
    ~AccessibleContent() = default;
};

} // namespace velisto
