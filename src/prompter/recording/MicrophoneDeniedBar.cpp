/*
 * Explains in a banner why the microphone gives no usable sound and offers the sound settings,
 * further advice and a way to dismiss the hint. The widgets are built once in the constructor. An
 * observer of the recorder then rewrites title, advice and accessible name from the recorder's
 * flags, and dismissing changes those same flags, so the recorder holds the state and the banner
 * keeps none.
 */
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
    , m_settings(new Button("Systemeinstellungen öffnen …",
                            {.icon = Icon::settings, .help = "Systemeinstellungen öffnen …"},
                            [&model] { model.platform.panels.openSoundSettings(); }))
{
    Recorder& recorder = model.recorder;
    auto* const title = new Label({}, {.font = Typo::headline(), .fit = Fit::wrap});
    auto* const advice = new Label({}, {.font = Typo::callout(), .tone = Palette::secondary, .fit = Fit::wrap});
    // Clears both flags: with only the refusal cleared, a silence flag still set would turn the
    // banner to the other text.
    const auto dismiss = [&recorder] {
        recorder.micDenied = false;
        recorder.micSilent = false;
    };
    QBoxLayout* const content =
        row({new IconView(Icon::microphoneOff, Palette::warning), growing(column({title, advice}, Space::xs)),
             m_settings, iconButton("Ausblenden", Icon::close, dismiss, "Hinweis ausblenden")});
    setLayout(column({new Hairline, padded(content, Space::l, Space::s)}, 0));

    // Refusal wins over silence: with both flags set, the title speaks of missing access. An
    // unmuted microphone matters only in the silent case, where it picks the first advice.
    observe({&recorder}, this, [=, this, &recorder] {
        const bool silent = recorder.micSilent() && !recorder.micDenied();
        title->setText(silent ? "Das Mikrofon liefert nur Stille" : "Kein Zugriff auf das Mikrofon");
        advice->setText(
            silent && recorder.micUnmuted()
                ? QString("Der Tonserver meldet es nicht als stummgeschaltet. Prüfe, ob das richtige Mikrofon gewählt "
                          "und angeschlossen ist, oder wähle im Menü Aufnahme ein anderes Mikrofon.")
            : silent
                ? localWording(
                    "Meist fehlt nach einem Update die Freigabe. Schalte Velisto unter Datenschutz & Sicherheit > Mikrofon aus und wieder ein, oder wähle im Menü Aufnahme ein anderes Mikrofon.")
                : localWording(
                    "Erlaube Velisto das Mikrofon unter Datenschutz & Sicherheit, dann die Tonaufnahme neu starten."));
        setAccessibleName(title->text());
    });
}

void MicrophoneDeniedBar::resizeEvent(QResizeEvent*)
{
    // In a small window the advice needs the width, or its lines would leave nothing of the stage.
    constexpr int widthForTitle = 700;
    // At 700 the button still shows its title, at 699 only its icon.
    m_settings->setIconOnly(width() < widthForTitle);
}

} // namespace velisto
