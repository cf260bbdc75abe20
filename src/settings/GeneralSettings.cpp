#include "settings/GeneralSettings.h"

#include "base/Paths.h"
#include "model/DocumentActions.h"
#include "model/PrompterModel.h"
#include "platform/desktop/Wording.h"
#include "settings/PathLabel.h"
#include "widgets/Button.h"

namespace velisto {

namespace {

struct ShortcutRow {
    const char* keys;
    const char* action;
};

constexpr ShortcutRow shortcutRows[] = {
    {"⌃⌥ Leertaste", "Start oder Pause"}, {"⌃⌥ R", "Auf Anfang"},
    {"⌃⌥ ← / →", "5 s zurück oder vor"},  {"⌃⌥ ↑ / ↓", "Schrift größer oder kleiner"},
    {"⌃⌥ B", "Zeitleiste aus oder ein"},  {"⌃⌥ A", "Tonaufnahme an oder aus"},
};

} // namespace

GeneralSettings::GeneralSettings(PrompterModel& model)
{
    auto* project = new PathLabel("Projekt");
    auto* script = new Label({}, {.tone = Palette::secondary, .fit = Fit::elideMiddle});
    auto* choose = new Button("Anderen Sprechertext wählen …", {}, [&model] { openFilePanel(model); });
    FormSection* files = addSection({}, "Änderungen an der Datei werden sofort übernommen.");
    files->addRow("Projekt", growing(project));
    files->addRow("Sprechertext", script);
    files->addRow(row({choose, Stretch{}}));

    FormSection* keys = addSection("Systemweite Kürzel, auch wenn OBS vorne ist");
    for (const ShortcutRow& shortcut : shortcutRows) {
        keys->addRow(shortcut.action,
                     new Label(localWording(shortcut.keys), {.font = Typo::clock(), .tone = Palette::secondary}));
    }

    observe({&model}, this, [=, &model] {
        keys->setFooter(model.hotKeysMissing());
        project->showPath(model.projectFolder().isEmpty() ? "Keins geöffnet" : model.projectFolder());
        script->setText(model.fileURL().isEmpty() ? "Keiner geladen" : fileNameOf(model.fileURL()));
        choose->setEnabled(!model.busy());
    });
}

} // namespace velisto
