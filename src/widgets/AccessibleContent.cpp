/*
 * Makes widgets that draw their own content readable for screen readers. Constructing an
 * AccessibleContent installs a factory, through which Qt gets a ContentInterface for such a
 * widget. That interface asks the widget anew for its value, actions and items at each call, and
 * hands out an ItemInterface for an item that is not a widget itself. Anything the widget does not
 * describe is left to QAccessibleWidget.
 */
#include "widgets/AccessibleContent.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

namespace velisto {
namespace {

QStringList namesOf(const QList<AccessibleAction>& actions)
{
    QStringList names;
    for (const AccessibleAction& action : actions)
        names.append(action.name);
    return names;
}

// A name that is not found does nothing, as the actions may have changed since they were listed.
// Callers pass a list returned by value, which lives until the action has returned, even if the
// action changes the content.
void perform(const QList<AccessibleAction>& actions, const QString& name)
{
    if (const auto found = std::ranges::find(actions, name, &AccessibleAction::name); found != actions.end())
        found->run();
}

/// Null while the widget is being destroyed.
const AccessibleContent* contentOf(const QObject* object)
{
    return dynamic_cast<const AccessibleContent*>(object);
}

// A null object counts as having no items, and this is what makes the items of a deleted widget
// invalid.
int itemCountOf(const QObject* object)
{
    return contentOf(object) ? contentOf(object)->accessibleItemCount() : 0;
}

// Stands for one item by its index and keeps no copy of it. The QPointer turns null when the
// widget is deleted; the item is then invalid and answers with empty values.
class ItemInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemInterface(QWidget* widget, int index)
        : m_widget(widget)
        , m_index(index)
    {}

    int index() const { return m_index; }

    bool isValid() const override { return m_index < itemCountOf(m_widget); }
    // An item has no QObject behind it, so Qt knows it only by its registered id.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_widget); }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QAccessible::Role role() const override { return item().role; }
    QAccessible::State state() const override { return item().state; }
    QRect rect() const override
    {
        // Items give their place within the widget, while Qt expects screen coordinates: an item
        // at (10, 20) in a widget at (300, 200) is reported at (310, 220). The check also keeps a
        // null widget from being asked.
        return isValid() ? item().rect.translated(m_widget->mapToGlobal(QPoint())) : QRect();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return item().name;
        case QAccessible::Value:
            return item().value;
        case QAccessible::Description:
            return item().description;
        default:
            return {};
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return namesOf(item().actions); }
    void doAction(const QString& name) override { perform(item().actions, name); }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // An index beyond the current count yields an empty item, so the methods above need no check
    // of their own.
    AccessibleItem item() const { return isValid() ? contentOf(m_widget)->accessibleItem(m_index) : AccessibleItem(); }

    QPointer<QWidget> m_widget;
    int m_index;
};

class ContentInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ContentInterface(QWidget* widget)
        : QAccessibleWidget(widget, contentOf(widget)->accessibleRole())
    {}

    ~ContentInterface() override
    {
        // The items belong to this widget's interface and must leave Qt's cache with it.
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Described items take the place of child widgets; the two are never mixed.
    int childCount() const override { return hasItems() ? itemCountOf(object()) : QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override
    {
        if (!hasItems())
            return QAccessibleWidget::child(index);
        if (index < 0 || index >= childCount())
            return nullptr;
        // Created on first request and then reused, so that a screen reader meets the same object
        // for the same index. If the count shrinks, the entry stays but reports itself invalid,
        // and it becomes valid again when the count grows back.
        if (!m_items.contains(index))
            m_items[index] = QAccessible::registerAccessibleInterface(new ItemInterface(widget(), index));
        return QAccessible::accessibleInterface(m_items[index]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* item = dynamic_cast<const ItemInterface*>(child);
        return item ? item->index() : QAccessibleWidget::indexOfChild(child);
    }

    /// Qt's own come after, such as taking the keyboard focus.
    QStringList actionNames() const override { return namesOf(actions()) + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override
    {
        // The widget's own action wins over one of Qt's with the same name.
        if (namesOf(actions()).contains(name))
            perform(actions(), name);
        else
            QAccessibleWidget::doAction(name);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Offered only while there is a value, or a screen reader would announce a plain widget as
        // something adjustable.
        if (type == QAccessible::ValueInterface)
            return value() ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value && value())
            return QString::number(value()->current);
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return value() ? value()->current : QVariant(); }
    void setCurrentValue(const QVariant& number) override
    {
        bool isNumber = false;
        const double chosen = number.toDouble(&isNumber);
        auto* content = dynamic_cast<AccessibleContent*>(object());
        // Assistive programs can send anything, so text, infinity and NaN are dropped, as is any
        // number for a disabled widget. The rest is clamped: with a range of 10 to 80, a wish for
        // 100 sets 80. This needs low to be no greater than high.
        if (const std::optional<AccessibleValue> shown = value();
            shown && widget()->isEnabled() && isNumber && std::isfinite(chosen) && content)
            content->setAccessibleValue(std::clamp(chosen, shown->low, shown->high));
    }
    QVariant maximumValue() const override { return value() ? value()->high : QVariant(); }
    QVariant minimumValue() const override { return value() ? value()->low : QVariant(); }
    QVariant minimumStepSize() const override { return value() ? value()->step : QVariant(); }

private:
    bool hasItems() const { return itemCountOf(object()) > 0; }

    std::optional<AccessibleValue> value() const
    {
        return contentOf(object()) ? contentOf(object())->accessibleValue() : std::nullopt;
    }

    QList<AccessibleAction> actions() const
    {
        return contentOf(object()) ? contentOf(object())->accessibleActions() : QList<AccessibleAction>();
    }

    // Mutable because child() is const but registers items on demand.
    mutable QHash<int, QAccessible::Id> m_items; ///< Qt's cache owns them.
};

QAccessibleInterface* interfaceFor(const QString&, QObject* object)
{
    // Null lets Qt go on to its other factories. The content has to be part of a QWidget, since
    // ContentInterface works on one.
    return contentOf(object) ? new ContentInterface(qobject_cast<QWidget*>(object)) : nullptr;
}

} // namespace

AccessibleContent::AccessibleContent()
{
    QAccessible::installFactory(interfaceFor); // Qt ignores a factory that it already has.
}

} // namespace velisto
