/*
 * Builds the edit menu, whose items decide what they do only at the moment they are used. Each has
 * a function that looks at the keyboard focus and the model and returns an `Effect`, empty if
 * nothing can be done. `add` asks it when the menu opens, to dim the item, and again when the item
 * is triggered, to run it. The text commands reach the focused field through `focusedText`, while
 * `step` looks further for undo and redo.
 */
#include "prompter/menus/EditMenu.h"

#include "model/PrompterModel.h"
#include "prompter/editor/EditorView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>

namespace velisto {

namespace {

/// What the text field with the keyboard can do at the moment.
struct FocusedText {
    QWidget* field = nullptr;
    bool isEditable = false;
    bool hasSelection = false;
    bool canUndo = false;
    bool canRedo = false;
};

// Knows QLineEdit and QTextEdit. With the focus elsewhere or nowhere, `field` is null and all
// flags are false, so no text command is possible.
FocusedText focusedText()
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return {line, !line->isReadOnly(), line->hasSelectedText(), line->isUndoAvailable(), line->isRedoAvailable()};
    if (auto* area = qobject_cast<QTextEdit*>(focus)) {
        return {area, !area->isReadOnly(), area->textCursor().hasSelection(), area->document()->isUndoAvailable(),
                area->document()->isRedoAvailable()};
    }
    return {};
}

/// Both kinds of field have slots of the same names.
std::function<void()> callIf(bool possible, QWidget* field, const char* slot)
{
    if (!possible)
        return {};
    // Calls the slot by name, so a misspelt one fails only at run time. `slot` is kept as a bare
    // pointer and has to be a string literal or live as long.
    return [field, slot] { QMetaObject::invokeMethod(field, slot); };
}

// Works for anything with these four methods. The result refers to `history`, so it should be run
// at once and not kept.
std::function<void()> stepOf(auto& history, bool isUndo)
{
    if (!(isUndo ? history.canUndo() : history.canRedo()))
        return {};
    return [&history, isUndo] { isUndo ? history.undo() : history.redo(); };
}

} // namespace

EditMenu::EditMenu(PrompterModel& model, QWidget* parent)
    : QMenu("Bearbeiten", parent)
    , m_model(model)
{
    const auto addTextCommand = [this](const char* slot, const QString& title, QKeyCombination keys,
                                       bool (*possible)(const FocusedText&)) {
        add(slot, title, keys, [slot, possible] {
            const FocusedText text = focusedText();
            return callIf(possible(text), text.field, slot);
        });
    };
    add("undo", "Rückgängig", Qt::CTRL | Qt::Key_Z, [this] { return step(true); });
    add("redo", "Wiederherstellen", Qt::CTRL | Qt::SHIFT | Qt::Key_Z, [this] { return step(false); });
    addSeparator();
    addTextCommand("cut", "Ausschneiden", Qt::CTRL | Qt::Key_X,
                   [](const FocusedText& text) { return text.isEditable && text.hasSelection; });
    addTextCommand("copy", "Kopieren", Qt::CTRL | Qt::Key_C, [](const FocusedText& text) { return text.hasSelection; });
    addTextCommand("paste", "Einfügen", Qt::CTRL | Qt::Key_V, [](const FocusedText& text) { return text.isEditable; });
    addTextCommand("selectAll", "Alles auswählen", Qt::CTRL | Qt::Key_A,
                   [](const FocusedText& text) { return text.field != nullptr; });
}

// Qt ignores the keys of a disabled action, hence the enabling when the menu closes. Otherwise
// opening the menu without a selection would dim "Kopieren", and Ctrl+C would stay dead after text
// is selected later.
void EditMenu::add(const char* name, const QString& title, const QKeySequence& keys,
                   const std::function<Effect()>& effect)
{
    QAction* action = addAction(title, keys, this, [effect] {
        if (const Effect run = effect())
            run();
    });
    action->setObjectName(name);
    connect(this, &QMenu::aboutToShow, action, [action, effect] { action->setEnabled(bool(effect())); });
    connect(this, &QMenu::aboutToHide, action, [action] { action->setEnabled(true); });
}

// Asks three places in order: the focused field, the editor, the take list. A field with nothing
// to undo passes the step on.
EditMenu::Effect EditMenu::step(bool isUndo) const
{
    const FocusedText text = focusedText();
    if (Effect typing = callIf(isUndo ? text.canUndo : text.canRedo, text.field, isUndo ? "undo" : "redo"))
        return typing;
    // An open editor ends the search even if its draft has no step left. The takes are not changed
    // behind it.
    if (auto* editor = parentWidget()->window()->findChild<EditorView*>())
        return stepOf(editor->draft(), isUndo);
    return m_model.busy() ? Effect() : stepOf(m_model.takeUndo, isUndo);
}

} // namespace velisto
