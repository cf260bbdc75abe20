#include "widgets/ControlKeys.h"

#include "widgets/PlainText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

namespace velisto {
namespace {

bool movesWithin(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

/// Space and Return press a button, toggle a switch and open a drop-down.
bool pressesOn(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isPressable(const QObject* object)
{
    const auto* list = qobject_cast<const QComboBox*>(object);
    return qobject_cast<const QAbstractButton*>(object) || (list && !list->isEditable());
}

bool usesArrowKeys(const QObject* object)
{
    // One of several exclusive choices moves to its neighbours, as a radio button does.
    const auto* choice = qobject_cast<const QAbstractButton*>(object);
    return (choice && choice->autoExclusive()) || qobject_cast<const QAbstractSlider*>(object)
           || qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractItemView*>(object)
           || qobject_cast<const QAbstractSpinBox*>(object) || qobject_cast<const QLineEdit*>(object)
           || qobject_cast<const QTextEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object)
           || qobject_cast<const QTabBar*>(object);
}

class KeysOfControlsInUse : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && event->type() == QEvent::Show)
            prepare(*menu);
        if (event->type() == QEvent::KeyPress)
            return pressedWithReturn(watched, *static_cast<QKeyEvent*>(event))
                   || openedContextMenu(watched, *static_cast<QKeyEvent*>(event));
        // Before a key becomes a shortcut, the focused widget is asked whether it wants the key itself.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // An open menu or drop-down list has the keys: the arrows go through it and on to the next menu, and Space,
        // Return and Escape choose or close. No shortcut of the windows behind it acts meanwhile. The list itself still
        // hears of the key, as a drop-down chooses its entry on Return before the key arrives.
        if (QApplication::activePopupWidget()) {
            key->accept();
            return false;
        }
        const auto* widget = qobject_cast<const QWidget*>(watched); // Shortcuts are also asked of windows.
        if (key->modifiers() & chords || !widget || !widget->isEnabled())
            return false;
        const bool own =
            movesWithin(key->key()) ? usesArrowKeys(watched) : pressesOn(key->key()) && isPressable(watched);
        if (!own)
            return false;
        key->accept();
        return true;
    }

private:
    static void prepare(QMenu& menu)
    {
        giveMnemonics(menu.actions());
        if (menu.property(closesOnTrigger).toBool())
            return;
        menu.setProperty(closesOnTrigger, true);
        // A click or a key closes the menu before its item acts; a screen reader's "Press" leaves it open.
        QObject::connect(&menu, &QMenu::triggered, &menu, [&menu] {
            for (int open = 0; menu.isVisible() && QApplication::activePopupWidget() && open < deepestMenus; ++open)
                QApplication::activePopupWidget()->close();
        });
    }

    static constexpr auto closesOnTrigger = "closesOnTrigger";
    static constexpr int deepestMenus = 8;
    static constexpr Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

    /// Shift+F10 opens the context menu of the control that has the keyboard, as the Menu key does.
    static bool openedContextMenu(QObject* watched, const QKeyEvent& key)
    {
        auto* control = qobject_cast<QWidget*>(watched);
        if (key.key() != Qt::Key_F10 || key.modifiers() != Qt::ShiftModifier || control != QApplication::focusWidget())
            return false;
        const QPoint middle = control->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, middle, control->mapToGlobal(middle));
        QApplication::sendEvent(control, &menu);
        return true;
    }

    /// Qt's buttons and drop-downs take Space only; Return does the same, also outside a dialog.
    static bool pressedWithReturn(QObject* watched, const QKeyEvent& key)
    {
        const bool isReturn = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        if (!isReturn || key.modifiers() & chords || watched != QApplication::focusWidget() || !isPressable(watched)
            || !static_cast<QWidget*>(watched)->isEnabled())
            return false;
        if (auto* button = qobject_cast<QAbstractButton*>(watched))
            button->animateClick();
        else
            static_cast<QComboBox*>(watched)->showPopup();
        return true;
    }
};

} // namespace

void keepKeysForControlsInUse()
{
    qApp->installEventFilter(new KeysOfControlsInUse(qApp));
}

bool endEditing(QWidget& window)
{
    QWidget* focused = window.focusWidget();
    const auto* line = qobject_cast<const QLineEdit*>(focused);
    const auto* text = qobject_cast<const QTextEdit*>(focused);
    const bool editing = (line && !line->isReadOnly()) || (text && !text->isReadOnly())
                         || qobject_cast<const QAbstractSpinBox*>(focused);
    if (editing)
        window.setFocus(); // The window itself takes the keys, as when it opened.
    return editing;
}

} // namespace velisto
