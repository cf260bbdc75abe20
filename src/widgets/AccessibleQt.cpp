/*
 * Gives Qt's accessibility layer its own descriptions of menu items and of read-only text edits.
 * Two factories, installed by the public functions at the end, return an adapter for an object
 * that suits them, or null to leave it to Qt's other factories. The adapters hold no copy of the
 * state but read the action or text edit anew on each call. Qt keeps the adapter it first made for
 * an object, so a factory has to be in place before that, or the earlier adapter has to be
 * deleted, as `makeReadOnly` does.
 */
#include "widgets/AccessibleQt.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QTextEdit>

#include <algorithm>

namespace velisto {
namespace {

/// A title as it reads: a mnemonic's "&" goes, and "&&" is one "&".
QString spoken(const QString& title)
{
    QString read;
    for (qsizetype at = 0; at < title.size(); ++at) {
        // Steps onto the character after the "&" and takes it unseen, so "Save && E&xit" reads
        // "Save & Exit". A lone "&" at the very end has nothing to mark and stays.
        if (title[at] == '&' && at + 1 < title.size())
            ++at;
        read.append(title[at]);
    }
    return read;
}

/// An entry of a menu that opens no submenu.
class MenuItem : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit MenuItem(QAction* action)
        : QAccessibleObject(action)
    {}

    static QAccessibleInterface* create(const QString&, QObject* object)
    {
        // An item is made checkable only after it has joined its menu, and Qt describes it as it joins.
        auto* const action = qobject_cast<QAction*>(object);
        return action && !action->isSeparator() && !action->menu() ? new MenuItem(action) : nullptr;
    }

    // The order matters: the base class first finds out whether the action still exists, and only
    // then may `menu()` look into it. An action that stands in no menu is not valid as an item
    // either.
    bool isValid() const override { return QAccessibleObject::isValid() && menu(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    /// Qt's bridge to the desktop passes on no checkable state; a check box is read as one that can be ticked.
    QAccessible::Role role() const override
    {
        // Asked anew each time, so an item that becomes checkable after it was described still
        // changes its role.
        return action()->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QMenu* const shownIn = menu();
        state.invisible = !shownIn || !shownIn->isVisible() || !action()->isVisible();
        state.disabled = !action()->isEnabled();
        state.focusable = !state.disabled;
        // The keyboard focus stays with the menu; the item that counts as focused is the one the
        // menu highlights.
        state.focused = shownIn && shownIn->activeAction() == action();
        state.checkable = action()->isCheckable();
        state.checked = action()->isChecked();
        return state;
    }

    QRect rect() const override
    {
        const QMenu* const shownIn = menu();
        // The menu gives the place in its own coordinates, while a screen reader expects those of
        // the screen.
        return shownIn ? shownIn->actionGeometry(action()).translated(shownIn->mapToGlobal(QPoint())) : QRect();
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return spoken(action()->text());
        case QAccessible::Accelerator:
            return action()->shortcut().toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller gets a bare `void*`, so the cast must come first: with two base classes, the
        // address of the action interface can differ from that of the object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!action()->isEnabled())
            return {};
        // Both names lead to the same `trigger()` in `doAction`, which also flips a checkable
        // item.
        return action()->isCheckable() ? QStringList{pressAction(), toggleAction()} : QStringList{pressAction()};
    }
    void doAction(const QString& name) override
    {
        // A disabled item has no action names, so this check also keeps it from being triggered.
        if (actionNames().contains(name))
            action()->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override
    {
        return action()->shortcut().isEmpty() ? QStringList()
                                              : QStringList{action()->shortcut().toString(QKeySequence::NativeText)};
    }

private:
    // The cast holds because `create` builds the adapter from a `QAction` only.
    QAction* action() const { return static_cast<QAction*>(object()); }

    /// The shown one, where the item stands in several.
    QMenu* menu() const
    {
        QMenu* found = nullptr;
        for (QObject* owner : action()->associatedObjects()) {
            // The first menu found is a fallback, and a visible one replaces it. With a hidden A
            // and a shown B the result is B, in either order; with both hidden it is the first.
            if (auto* const candidate = qobject_cast<QMenu*>(owner); candidate && (!found || candidate->isVisible()))
                found = candidate;
        }
        return found;
    }
};

// Offers the text interface but not Qt's editable one, so a screen reader can read, select and
// move through the text but finds no way to write.
class ReadOnlyText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyText(QTextEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {}

    static QAccessibleInterface* create(const QString&, QObject* object)
    {
        auto* const edit = qobject_cast<QTextEdit*>(object);
        // The state is tested only here, when Qt first asks about the widget; an edit that turns
        // read-only later keeps the adapter it has.
        return edit && edit->isReadOnly() ? new ReadOnlyText(edit) : nullptr;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? edit()->toPlainText() : QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        const QTextCursor cursor = edit()->textCursor();
        // A text edit has at most one selection, with index 0. Other indexes, and no selection,
        // give the empty range 0 to 0.
        const bool has = selectionIndex == 0 && cursor.hasSelection();
        *startOffset = has ? cursor.selectionStart() : 0;
        *endOffset = has ? cursor.selectionEnd() : 0;
    }
    int selectionCount() const override { return edit()->textCursor().hasSelection() ? 1 : 0; }
    // Replaces an existing selection, as there is room for one only.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override
    {
        QTextCursor cursor = edit()->textCursor();
        cursor.clearSelection();
        edit()->setTextCursor(cursor);
    }
    void setSelection(int, int startOffset, int endOffset) override
    {
        QTextCursor cursor = edit()->textCursor();
        // `QTextCursor` ignores a position outside the document, hence the clamping: in a text of
        // 10 characters, 4 to 50 selects 4 to 10. The first call sets the anchor, the second
        // leaves the cursor at the end offset.
        cursor.setPosition(clamped(startOffset));
        cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        edit()->setTextCursor(cursor);
    }

    int cursorPosition() const override { return edit()->textCursor().position(); }
    // Equal ends make an empty range, so moving the cursor also drops the selection.
    void setCursorPosition(int position) override { setSelection(0, position, position); }

    QString text(int startOffset, int endOffset) const override
    {
        return edit()->toPlainText().mid(startOffset, endOffset - startOffset);
    }
    // Offsets count the UTF-16 units of the plain text, with one for a line break, which agrees
    // with the positions of `QTextCursor`.
    int characterCount() const override { return static_cast<int>(edit()->toPlainText().size()); }

    QRect characterRect(int offset) const override
    {
        // A copy of the cursor, so measuring moves neither the visible cursor nor the selection.
        QTextCursor cursor = edit()->textCursor();
        cursor.setPosition(clamped(offset));
        const QRect place = edit()->cursorRect(cursor);
        const QString letter = text(offset, offset + 1);
        // Past the last character there is no letter, and the rectangle is as narrow as the
        // caret's place: width 0.
        const int width = letter.isEmpty() ? 0 : edit()->fontMetrics().horizontalAdvance(letter);
        return QRect(place.topLeft(), QSize(width, place.height()))
            .translated(edit()->viewport()->mapToGlobal(QPoint()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint inside = edit()->viewport()->mapFromGlobal(point);
        // A point outside the visible text gives -1; `cursorForPosition` alone would answer with
        // the nearest position.
        return edit()->viewport()->rect().contains(inside) ? edit()->cursorForPosition(inside).position() : -1;
    }

    void scrollToSubstring(int startIndex, int) override
    {
        // Scrolls by taking the cursor along, which ends a selection. The end of the substring
        // plays no part.
        setCursorPosition(startIndex);
        edit()->ensureCursorVisible();
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = std::max(offset, characterCount());
        // No attributes are told, and the whole text is given as one run, so a reader that steps
        // from run to run gets to the end at once.
        return {};
    }

private:
    QTextEdit* edit() const { return static_cast<QTextEdit*>(widget()); }
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

} // namespace

void describeCheckableMenuItems()
{
    QAccessible::installFactory(MenuItem::create); // Qt ignores a factory that it already has.
}

void makeReadOnly(QTextEdit& text)
{
    // Factory and read-only state both come before the query below: if Qt has no adapter for the
    // text yet, that query already makes a `ReadOnlyText`, and nothing needs to be deleted.
    QAccessible::installFactory(ReadOnlyText::create);
    text.setReadOnly(true);
    // Qt describes a widget already while it is being built, and keeps that description.
    if (QAccessible::isActive()) {
        // Only an adapter of another kind is removed; Qt then asks the factories again at the next
        // query and gets the read-only one.
        if (QAccessibleInterface* before = QAccessible::queryAccessibleInterface(&text);
            before && !dynamic_cast<ReadOnlyText*>(before))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(before));
    }
}

} // namespace velisto
