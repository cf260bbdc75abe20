/*
 * Builds the form for the microphone, the recordings folder, the camera and the film's sound. The
 * buttons act on the model through RecordingActions, and the observer at the end carries the
 * model's state back into the folder row, so the buttons themselves update nothing here.
 */
#include "settings/RecordingSettings.h"

#include "model/PrompterModel.h"
#include "model/RecordingActions.h"
#include "platform/desktop/Wording.h"
#include "settings/CameraSettings.h"
#include "settings/PathLabel.h"
#include "widgets/Bindings.h"
#include "widgets/Button.h"
#include "widgets/FlowLayout.h"
#include "widgets/MicrophonePicker.h"
#include "widgets/PlainText.h"
#include "widgets/Toggle.h"

namespace velisto {

RecordingSettings::RecordingSettings(PrompterModel& model)
{
    auto* folder = new PathLabel("Ordner", 2);
    auto* choose = new Button("Ordner wählen …", {}, [&model] { RecordingActions::chooseFolder(model); });
    // An empty folder clears the chosen one. The title stays empty here because the observer sets
    // it, depending on whether a project is open.
    auto* reset = new Button({}, {.help = "Wieder im Ordner „Aufnahmen“ ablegen"},
                             [&model] { RecordingActions::setFolder(model, {}); });
    auto* reveal =
        new Button(localWording("Aufnahmen im Finder zeigen"), {}, [&model] { RecordingActions::showFolder(model); });
    FormSection* voice =
        addSection({}, "„Tonaufnahme starten“ lässt Film und Sprechertext mitlaufen, Pause hält beides "
                       "an. Jeder Take beginnt bei Filmzeit 0:00, davor Stille, und passt so direkt "
                       "unter den Film.");
    voice->addControl(new MicrophonePicker(model.recorder));
    voice->addRow("Ordner", growing(folder));
    voice->addRow(new FlowLayout({choose, reset, reveal}));

    addSection(new CameraSettings(model.camera));

    addSection({}, "Sonst Kopfhörer nehmen, damit der Filmton nicht ins Mikrofon geht.")
        ->addControl(bound(new Toggle("Videoton aus"), model.videoMuted));

    // The pointers are copied because the local variables are gone when the model changes later;
    // the model is held by reference and must outlive the form.
    observe({&model}, this, [=, &model] {
        const bool inProject = !model.projectFolder().isEmpty();
        const bool mayChange = model.canChooseRecordingsFolder();
        folder->showPath(model.recordingsFolder());
        choose->setEnabled(mayChange);
        setHelp(choose,
                inProject ? "Ordner für neue Aufnahmen dieses Projekts wählen" : "Ordner für neue Aufnahmen wählen");
        reset->setTitle(inProject ? "Ordner im Projekt" : "Standardordner");
        // Without a chosen folder there is nothing to go back from.
        reset->setVisible(!model.chosenRecordings().isEmpty());
        reset->setEnabled(mayChange);
    });
}

} // namespace velisto
