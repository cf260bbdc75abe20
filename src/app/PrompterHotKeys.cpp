/*
 * Keeps one table of keys and actions for two uses: as hot keys of the desktop, or as shortcuts of
 * the program's own windows. The table holds bare keys, and the shortcuts add Ctrl+Alt themselves.
 * Its actions refer to the model, which must outlive every copy of the list.
 */
#include "app/PrompterHotKeys.h"

#include "model/PrompterModel.h"

#include <QAction>
#include <QWidget>

namespace velisto {

QList<HotKey> prompterHotKeys(PrompterModel& model)
{
    return {
        {"play", "Start und Pause", Qt::Key_Space, [&model] { model.spaceBar(); }},
        {"rewind", "Auf Anfang", Qt::Key_R, [&model] { model.rewind(); }},
        {"back", "5 s zurück", Qt::Key_Left, [&model] { model.skip(-PrompterModel::skipSeconds); }},
        {"forward", "5 s vor", Qt::Key_Right, [&model] { model.skip(PrompterModel::skipSeconds); }},
        {"larger", "Schrift größer", Qt::Key_Up, [&model] { model.stepFontSize(1); }},
        {"smaller", "Schrift kleiner", Qt::Key_Down, [&model] { model.stepFontSize(-1); }},
        {"timeline", "Zeitleiste ein und aus", Qt::Key_B, [&model] { model.showBar.toggle(); }},
        {"record", "Aufnahme starten und beenden", Qt::Key_A, [&model] { model.toggleRecording(); }},
        {"repeat", "Abschnitt wiederholen", Qt::Key_Backspace, [&model] { model.repeatSection(); }},
    };
}

// Call it once per window: a second set of the same shortcuts would be ambiguous to Qt, and
// neither would trigger.
void actWhileInFront(QWidget& window, const QList<HotKey>& keys)
{
    for (const HotKey& key : keys) {
        auto* action = new QAction(&window);
        action->setShortcut(Qt::CTRL | Qt::ALT | key.key);
        // Lets the keys work while another window of the program, such as the settings, has the
        // focus.
        action->setShortcutContext(Qt::ApplicationShortcut);
        action->setAutoRepeat(false); // As a hot key: holding Ctrl+Alt+A must not start and stop a recording.
        QObject::connect(action, &QAction::triggered, &window, key.action);
        // Being a child is not enough: a shortcut is live only once its action has been added to a
        // widget.
        window.addAction(action);
    }
}

} // namespace velisto
