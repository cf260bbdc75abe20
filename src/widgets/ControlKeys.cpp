#include "widgets/ControlKeys.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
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

bool usesArrowKeys(const QObject* object)
{
    return qobject_cast<const QAbstractSlider*>(object) || qobject_cast<const QComboBox*>(object)
           || qobject_cast<const QAbstractItemView*>(object) || qobject_cast<const QAbstractSpinBox*>(object)
           || qobject_cast<const QLineEdit*>(object) || qobject_cast<const QTextEdit*>(object)
           || qobject_cast<const QPlainTextEdit*>(object) || qobject_cast<const QTabBar*>(object);
}

class KeysOfControlsInUse : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Before a key becomes a shortcut, the focused widget is asked whether it wants the key itself.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && QApplication::activePopupWidget()) {
            key->accept();
            return true;
        }
        const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (key->modifiers() & chords || !movesWithin(key->key()) || !usesArrowKeys(watched)
            || !static_cast<QWidget*>(watched)->isEnabled())
            return false;
        key->accept();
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
