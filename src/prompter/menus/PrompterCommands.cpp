/*
 * Builds the menu bar once, menu by menu from left to right, in the order of the calls in the
 * constructor. Each menu gets a short-lived MenuState that turns commands into items. What an item
 * does, when it is enabled and what it is called now are handed over as functions, so the model is
 * read when they are asked and not while the bar is built. Most of these functions hold a
 * reference to the model, which therefore has to outlive the bar.
 */
#include "prompter/menus/PrompterCommands.h"

#include "base/Paths.h"
#include "model/DocumentActions.h"
#include "model/ProjectActions.h"
#include "model/PrompterModel.h"
#include "prompter/menus/DisplayItems.h"
#include "prompter/menus/EditMenu.h"
#include "prompter/menus/MenuState.h"
#include "prompter/menus/RecordingItems.h"
#include "widgets/PlainText.h"

#include <QApplication>
#include <QShortcut>

namespace velisto {

namespace {

// Called afresh at each opening of the submenu, so it reads the list as it is then. A path such as
// /Filme/Alpen/Schnitt becomes "Schnitt – Alpen", which tells apart projects that share a name.
void addRecentProjects(QMenu& submenu, PrompterModel& model)
{
    for (const QString& path : model.recent()) {
        // An ampersand in a file name would be taken by Qt as the mark of a mnemonic, hence the
        // cleaning. The path is captured by value because the loop variable is gone when the entry
        // is chosen.
        submenu.addAction(withoutMnemonics(fileNameOf(path) + " – " + fileNameOf(folderOf(path))), &submenu,
                          [&model, path] { model.openProject(path); });
    }
    // A greyed entry stands in for an empty list, so the submenu still has something to show.
    if (model.recent().isEmpty())
        submenu.addAction("Keine")->setEnabled(false);
}

// The title follows what the space bar controls at the moment: playback while reading or
// listening, takes otherwise. With another mode than `lesen`, a take running and listening off, it
// is "Take beenden"; with listening on and playback halted it is "Start".
QString playTitle(const PrompterModel& model)
{
    if (model.mode() == PrompterMode::lesen || model.listening())
        return model.playing() ? "Pause" : "Start";
    return model.isTakeRunning() ? "Take beenden" : "Take starten";
}

void raiseAllWindows()
{
    // Each raise() puts a window on top of the ones before it. The active window is remembered
    // first and raised last, so it ends up in front again. It is null when no window of the
    // program is active.
    QWidget* active = QApplication::activeWindow();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Qt also lists top-level widgets that are hidden; those are passed over.
        if (window->isVisible())
            window->raise();
    }
    if (active)
        active->raise();
}

} // namespace

PrompterCommands::PrompterCommands(PrompterModel& model, const WindowItems& windows)
    : m_model(model)
{
    addFileMenu(windows);
    addMenu(new EditMenu(model, this));
    addViewMenu();
    addPlaybackMenu();
    RecordingItems::addTo(addMenu("Aufnahme"), model);
    addScriptMenu();
    addWindowMenu(windows);
    // Has to follow the last menu, because `actions()` holds only the menus added so far.
    giveMnemonics(actions());
    // F10 opens the first menu, and the arrow keys walk on from there.
    new QShortcut(Qt::Key_F10, this, [this] { setActiveAction(actions().first()); });
}

void PrompterCommands::addFileMenu(const WindowItems& windows)
{
    // A lambda that captures this local reference is bound to the model itself, so it stays valid
    // after the function has returned.
    PrompterModel& model = m_model;
    // Shared by the items that open or replace something; they are locked while the model is busy.
    const auto idle = [&model] { return !model.busy(); };
    const MenuState items(model, addMenu("Datei"));
    items.add({"newProject", "Neues Projekt …", Qt::CTRL | Qt::SHIFT | Qt::Key_N,
               [&model] { ProjectActions::newProject(model); }, idle});
    items.add({"open", "Öffnen …", Qt::CTRL | Qt::Key_O, [&model] { ProjectActions::open(model); }, idle});
    items.addSubmenu("Zuletzt benutzt", idle, [&model](QMenu& submenu) { addRecentProjects(submenu, model); });
    items.addDivider();
    items.add({"openVideo", "Video wählen …", Qt::CTRL | Qt::ALT | Qt::Key_O,
               [&model] { ProjectActions::openVideo(model); }, idle});
    items.add({.name = "removeVideo",
               .title = "Video entfernen",
               .run =
                   [&model] {
                       // The project file is written after the video is detached, so that what is
                       // saved is the state without it.
                       model.detachVideo();
                       model.saveProjectFile();
                   },
               .enabled = [&model] { return !model.busy() && model.hasVideo(); }});
    items.addDivider();
    items.add({"openScript", "Sprechertext öffnen …", {}, [&model] { openFilePanel(model); }, idle});
    items.add({"importText", "Text importieren …", Qt::CTRL | Qt::SHIFT | Qt::Key_I,
               [&model] { DocumentActions::importText(model); }, idle});
    items.add({"reload", "Sprechertext neu laden", Qt::CTRL | Qt::SHIFT | Qt::Key_R, [&model] { model.reload(); },
               [&model] { return !model.busy() && !model.fileURL().isEmpty(); }});
    // Exporting asks only for at least one segment and, unlike the items above, is not locked
    // while the model is busy.
    items.add({.name = "exportText",
               .title = "Als Text exportieren …",
               .run = [&model] { DocumentActions::exportText(model); },
               .enabled = [&model] { return !model.segments().isEmpty(); }});
    items.addDivider();
    // The window functions are copied into the command, so `windows` need not live longer than the
    // constructor call. Without a condition of their own, settings and quitting stay enabled even
    // while the model is busy.
    items.add({"openSettings", "Einstellungen …", Qt::CTRL | Qt::Key_Comma, windows.openSettings});
    items.addDivider();
    items.add({"quit", "Beenden", Qt::CTRL | Qt::Key_Q, windows.quit});
}

void PrompterCommands::addViewMenu()
{
    PrompterModel& model = m_model;
    QMenu* menu = addMenu("Darstellung");
    // No fixed title is given here, since `titleOfNow` supplies one that names the opposite of the
    // present state.
    MenuState(model, menu)
        .add({.name = "toggleTakeList",
              .keys = Qt::CTRL | Qt::ALT | Qt::Key_0,
              .run = [&model] { model.showTakes.toggle(); },
              .enabled = [&model] { return !model.busy(); },
              .titleOfNow = [&model] { return model.showTakes() ? "Takeliste ausblenden" : "Takeliste einblenden"; }});
    DisplayItems::addTimelineTo(menu, model, true);
    menu->addSeparator();
    DisplayItems::addTo(menu, model, true);
}

void PrompterCommands::addPlaybackMenu()
{
    // A text field with the keyboard keeps Space and the arrows to itself, whether or not it sets `typing`.
    PrompterModel& model = m_model;
    // Moving in the text needs content and no open `lektorat`. Skipping also needs `typing` to be
    // off, because its bare arrow keys are wanted by text fields; rewinding has Ctrl in its key
    // and does without that test.
    const auto canMove = [&model] { return model.hasContent() && !model.lektorat(); };
    const auto canSkip = [&model, canMove] { return canMove() && !model.typing(); };
    const MenuState items(model, addMenu("Wiedergabe"));
    items.add({.name = "spaceBar",
               .keys = Qt::Key_Space,
               .run = [&model] { model.spaceBar(); },
               .enabled = [&model] { return model.canPlay() && !model.lektorat() && !model.typing(); },
               .titleOfNow = [&model] { return playTitle(model); }});
    items.add({"rewind", "Auf Anfang", Qt::CTRL | Qt::Key_0, [&model] { model.rewind(); }, canMove});
    // Auto-repeat lets a held arrow key go on skipping. The "5 s" in both titles is plain text, so
    // it has to be changed together with `skipSeconds`.
    items.add({"skipBack", "5 s zurück", Qt::Key_Left, [&model] { model.skip(-PrompterModel::skipSeconds); }, canSkip})
        ->setAutoRepeat(true);
    items.add({"skipForward", "5 s vor", Qt::Key_Right, [&model] { model.skip(PrompterModel::skipSeconds); }, canSkip})
        ->setAutoRepeat(true);
    items.addDivider();
    items.add(Command::toggle("videoMuted", "Videoton aus", model.videoMuted));
    items.add(Command::toggle("hearVoice", "Aufnahme mithören", model.hearVoice));
}

void PrompterCommands::addScriptMenu()
{
    PrompterModel& model = m_model;
    const MenuState items(model, addMenu("Sprechertext"));
    items.add({"beginEditing", "Sprechertext bearbeiten", Qt::CTRL | Qt::Key_E, [&model] { model.beginEditing(); },
               [&model] { return !model.busy() && model.hasContent(); }});
    items.addDivider();
    items.add({"startLektorat", "Lektorat …", Qt::CTRL | Qt::Key_L, [&model] { model.startLektorat(); },
               [&model] { return model.canLektorat(); }});
    // Needs something kept to go back to, and is locked while a `lektorat` is open.
    items.add({"undoLektorat", "Lektorat rückgängig", Qt::CTRL | Qt::ALT | Qt::Key_Z,
               [&model] { model.undoLektorat(); },
               [&model] { return !model.lektoratUndo().isEmpty() && !model.lektorat(); }});
}

void PrompterCommands::addWindowMenu(const WindowItems& windows)
{
    const MenuState items(m_model, addMenu("Fenster"));
    items.add({"openPrompter", "Velisto", {}, windows.openPrompter});
    // Hidden while the video is shown in the stage. The condition reads the member through `this`,
    // which is valid as long as the bar exists.
    items.add({.name = "openVideoWindow",
               .title = "Video",
               .keys = Qt::CTRL | Qt::ALT | Qt::Key_V,
               .run = windows.openVideo,
               .shown = [this] { return !m_model.videoInStage(); }});
    items.addDivider();
    items.add({"arrangeInFront", "Alle nach vorne bringen", {}, raiseAllWindows});
}

} // namespace velisto
