#include "prompter/recording/MicrophoneDeniedBar.h"

#include "model/PrompterModel.h"
#include "platform/desktop/Panels.h"
#include "platform/desktop/Wording.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"

namespace velisto {

MicrophoneDeniedBar::MicrophoneDeniedBar(PrompterModel& model)
    : Surface(nullptr, Palette::bar)
{
    Recorder& recorder = model.recorder;
    auto* const title = new Label({}, {.font = Typo::headline(), .fit = Fit::wrap});
    auto* const advice = new Label({}, {.font = Typo::callout(), .tone = Palette::secondary, .fit = Fit::wrap});
    auto* const settings =
        new Button("Systemeinstellungen öffnen …", {}, [&model] { model.platform.panels.openSoundSettings(); });
    const auto dismiss = [&recorder] {
        recorder.micDenied = false;
        recorder.micSilent = false;
    };
    QBoxLayout* const content =
        row({new IconView(Icon::microphoneOff, Palette::warning), growing(column({title, advice}, Space::xs)), settings,
             iconButton("Ausblenden", Icon::close, dismiss, "Hinweis ausblenden")});
    setLayout(column({new Hairline, padded(content, Space::l, Space::s)}, 0));

    observe({&recorder}, this, [=, this, &recorder] {
        const bool silent = recorder.micSilent() && !recorder.micDenied();
        title->setText(silent ? "Das Mikrofon liefert nur Stille" : "Kein Zugriff auf das Mikrofon");
        advice->setText(
            silent ? localWording(
                "Meist fehlt nach einem Update die Freigabe. Schalte Velisto unter Datenschutz & Sicherheit > Mikrofon aus und wieder ein, oder wähle im Menü Aufnahme ein anderes Mikrofon.")
                   : localWording(
                       "Erlaube Velisto das Mikrofon unter Datenschutz & Sicherheit, dann die Tonaufnahme neu starten."));
        setAccessibleName(title->text());
    });
}

} // namespace velisto
