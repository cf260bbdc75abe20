#pragma once

#include <QAccessible>
#include <QRect>

#include <functional>

namespace velisto {

struct AccessibleAction {
    QString name;
    std::function<void()> run;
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

    /// With items, they are the widget's children in place of its child widgets.
    virtual int accessibleItemCount() const { return 0; }
    virtual AccessibleItem accessibleItem(int /*index*/) const { return {}; }

protected:
    AccessibleContent();
    ~AccessibleContent() = default;
};

} // namespace velisto
