/*
 * Fills the menu for recording group by group: modes, devices, retakes, free takes and files.
 * `addTo` makes one MenuState and passes it with the model to a function for each group. The
 * groups keep no state of their own; their items call the model, its recorder or the action
 * helpers, and their conditions are functions that read the model anew. The model has to outlive
 * the menu, since the items refer to it.
 */
#include "prompter/menus/RecordingItems.h"

#include "model/HeadActions.h"
#include "model/ProjectActions.h"
#include "model/PrompterModel.h"
#include "model/RecordingActions.h"
#include "platform/desktop/Wording.h"
#include "prompter/menus/MenuState.h"
#include "prompter/takes/TakeActions.h"

#include <QMenu>

namespace velisto::RecordingItems {

namespace {

// Makes one of the modes that exclude each other. Listening lies over the mode and does not
// replace it, so a mode is ticked only when listening is off: with `lesen` set and listening on,
// neither mode has a tick.
Command modeChoice(PrompterModel& model, PrompterMode mode, const QString& title, QKeyCombination keys)
{
    return {.name = rawValue(mode),
            .title = title,
            .keys = keys,
            .run =
                [&model, mode] {
                    // Listening ends before the mode is set, so whatever reacts to the new mode
                    // finds it already off. Choosing the mode that is set already is thus a way
                    // back from listening.
                    model.listening = false;
                    model.mode = mode;
                },
            .enabled = [&model] { return !model.busy(); },
            .ticked = [&model, mode] { return model.mode() == mode && !model.listening(); }};
}

void addModes(const MenuState& items, PrompterModel& model)
{
    items.add(modeChoice(model, PrompterMode::lesen, "Vom Skript lesen", Qt::CTRL | Qt::Key_1));
    items.add(modeChoice(model, PrompterMode::frei, "Frei sprechen", Qt::CTRL | Qt::Key_2));
    // The second half of the condition keeps the item enabled while listening is on, even if
    // `canListen` has become false; otherwise it could not be switched off here.
    Command listen = Command::toggle("listening", "Abhören", model.listening,
                                     [&model] { return !model.busy() && (model.canListen() || model.listening()); });
    // `toggle` takes no keys, so they are put in before the command is added.
    listen.keys = Qt::CTRL | Qt::Key_3;
    items.add(listen);
}

void addMicrophones(QMenu& submenu, Recorder& recorder)
{
    // The devices are asked for when the submenu opens, so the list is that of the moment. The uid
    // is copied into the function because `input` lasts only for its turn of the loop.
    for (const AudioInput& input : recorder.deviceChoices()) {
        MenuState::addChoice(submenu, input.name, input.uid == recorder.deviceUID(),
                             [&recorder, uid = input.uid] { recorder.deviceUID = uid; });
    }
}

void addDevices(const MenuState& items, PrompterModel& model)
{
    Recorder& recorder = model.recorder;
    // A recorder that is not off can be stopped even when nothing can be played; starting one
    // needs `canPlay`.
    items.add({.name = "toggleRecording",
               .keys = Qt::CTRL | Qt::SHIFT | Qt::Key_A,
               .run = [&model] { model.toggleRecording(); },
               .enabled = [&model] { return model.canPlay() || !model.recorder.isOff(); },
               .titleOfNow = [&recorder] { return recorder.isOff() ? "Tonaufnahme starten" : "Tonaufnahme beenden"; }});
    // The microphone can be changed only while the recorder is off.
    items.addSubmenu(
        "Mikrofon", [&recorder] { return recorder.isOff(); },
        [&recorder](QMenu& submenu) { addMicrophones(submenu, recorder); });
    // Locked only while the camera itself is recording; a busy model does not matter here.
    items.add(Command::toggle("cameraEnabled", "Kamera mitnehmen", model.camera.enabled,
                              [&model] { return model.camera.state() != CameraRecorder::State::recording; }));
}

void addRetakes(const MenuState& items, PrompterModel& model)
{
    items.add({"repeatSection", "Abschnitt wiederholen", Qt::CTRL | Qt::Key_Backspace,
               [&model] { model.repeatSection(); }, [&model] { return model.canRepeatSection(); }});
    // Without Shift it would be the global key that starts a recording.
    items.add({"retakeSection", "Abschnitt neu aufnehmen", Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_A,
               [&model] { model.retakeSection(model.currentIndex()); },
               [&model] { return !model.busy() && model.retakeBlocker().isEmpty(); }});
    items.add({.name = "exportHead",
               .title = "Kopfbild allein exportieren …",
               .run = [&model] { HeadActions::exportHead(model, true); },
               .enabled = [&model] { return !model.busy() && !model.projectFolder().isEmpty(); }});
}

void addFreeTakes(const MenuState& items, PrompterModel& model)
{
    // Passed by itself where takes are all that is needed, and copied into a stricter condition
    // where the model must also be idle.
    const auto hasTakes = [&model] { return !model.book().takes.isEmpty(); };
    items.add({.name = "adoptAsScript",
               .title = "Takes als Sprechertext übernehmen …",
               .run = [&model] { ProjectActions::adoptAsScript(model); },
               .enabled = [&model, hasTakes] { return hasTakes() && !model.busy(); }});
    items.add({"exportTakes", "Takes exportieren …", {}, [&model] { ProjectActions::exportTakes(model); }, hasTakes});
    items.add({"retranscribeAll", "Alle Takes neu erkennen", {}, [&model] { model.retranscribeAll(); }, hasTakes});
    // The condition and the filling run at different times. Should the selection be gone by then,
    // `value_or` passes a null id where reading an empty optional would be undefined.
    items.addSubmenu(
        "Gewählter Take", [&model] { return model.selectedTakeID() && !model.busy(); },
        [&model](QMenu& submenu) { TakeActions::addTo(submenu, model, model.selectedTakeID().value_or(QUuid())); });
}

void addFiles(const MenuState& items, PrompterModel& model)
{
    items.add({.name = "cutTake",
               .title = "In Abschnitte schneiden …",
               .run = [&model] { RecordingActions::cutTake(model); },
               .enabled = [&model] { return !model.segments().isEmpty(); }});
    items.add({.name = "chooseFolder",
               .title = "Ordner für Aufnahmen wählen …",
               .run = [&model] { RecordingActions::chooseFolder(model); },
               .enabled = [&model] { return model.canChooseRecordingsFolder(); }});
    // Has no condition, so the command's default keeps it enabled.
    items.add({.name = "showFolder", .title = localWording("Aufnahmen im Finder zeigen"), .run = [&model] {
                   RecordingActions::showFolder(model);
               }});
}

} // namespace

void addTo(QMenu* menu, PrompterModel& model)
{
    const MenuState items(model, menu);
    // The functions share one signature, which lets the list hold them; its order is the order in
    // the menu. The files are added after the loop, so that no divider ends the menu.
    for (const auto addGroup : {addModes, addDevices, addRetakes, addFreeTakes}) {
        addGroup(items, model);
        items.addDivider();
    }
    addFiles(items, model);
}

} // namespace velisto::RecordingItems
