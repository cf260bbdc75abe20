/*
 * Gives assistive technology an object for each painted section of a script column. Qt asks the
 * installed factory, which answers for a ScriptColumn with an AccessibleColumn; that creates its
 * section children on request and remembers their IDs. The sections store only the column and an
 * index and read text, state and position from it when asked, so they follow changes of the
 * script.
 */
#include "prompter/stage/ScriptAccessibility.h"

#include "core/FormatTime.h"
#include "prompter/stage/ScriptColumn.h"

#include <QAccessibleWidget>

namespace velisto {
namespace {

class AccessibleSection : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleSection(ScriptColumn* column, qsizetype index)
        : m_column(column)
        , m_index(index)
    {}

    // Fails once the column is destroyed, which clears the QPointer, or when a shorter script no
    // longer has this index. The other methods check it before they use the column.
    bool isValid() const override { return m_column && m_index < m_column->sections().size(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_column); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        return isValid() ? m_column->sectionRect(m_index).toRect().translated(m_column->mapToGlobal(QPoint()))
                         : QRect();
    }

    QString text(QAccessible::Text kind) const override
    {
        // An empty Segment replaces a missing one, so name and description can be built without an
        // index out of range.
        const Segment section = isValid() ? m_column->sections().at(m_index) : Segment();
        switch (kind) {
        case QAccessible::Name:
            return "Abschnitt " + section.szene + ", " + formatTime(section.start) + " bis " + formatTime(section.ende)
                   + ": " + section.text;
        case QAccessible::Value:
            return isValid() ? wordFor(m_column->model().state(m_index)) : QString();
        case QAccessible::Description:
            return section.hinweise.join(", ");
        default:
            return {};
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt finds the press action only through this cast; other interface types are answered
        // with null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid())
            m_column->goToSection(m_index);
    }

private:
    static QString wordFor(SegState state)
    {
        return state == SegState::current ? "dran" : state == SegState::done ? "gelesen" : "kommt";
    }

    QPointer<ScriptColumn> m_column;
    qsizetype m_index;
};

class AccessibleColumn : public QAccessibleWidget {
public:
    explicit AccessibleColumn(ScriptColumn* column)
        : QAccessibleWidget(column, QAccessible::Grouping)
    {}

    ~AccessibleColumn() override
    {
        // The sections are registered with Qt's cache, not owned by a QObject, so they must be
        // deleted by ID when the column's interface goes.
        for (const QAccessible::Id id : std::as_const(m_sections))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(column()->sections().size()); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Registers a section once per index, so repeated queries return the same object and
        // indexOfChild() can find it by its ID.
        if (!m_sections.contains(index))
            m_sections.insert(index, QAccessible::registerAccessibleInterface(new AccessibleSection(column(), index)));
        return QAccessible::accessibleInterface(m_sections.value(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only children already handed out by child() are known; others give -1.
        return m_sections.key(QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child)), -1);
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Only the height counts, so the side margins belong to the section too. A point beside no
        // section becomes -1, which child() turns into null.
        return child(static_cast<int>(column()->sectionAt(column()->mapFromGlobal(QPoint(x, y)).y()).value_or(-1)));
    }

private:
    ScriptColumn* column() const { return static_cast<ScriptColumn*>(widget()); }

    mutable QHash<int, QAccessible::Id> m_sections;
};

QAccessibleInterface* interfaceFor(const QString&, QObject* object)
{
    // Null for other objects lets Qt go on to its other factories.
    auto* column = qobject_cast<ScriptColumn*>(object);
    return column ? new AccessibleColumn(column) : nullptr;
}

} // namespace

void installScriptAccessibility()
{
    QAccessible::installFactory(interfaceFor);
}

} // namespace velisto
