/*
 * Puts the recording controls of the toolbar in a row and keeps them in step with the model.
 * Clicks go straight to the model; an observer of the model then calls refresh(), which derives
 * titles, icons, help texts and visibility afresh, so no recording state is stored here.
 */
#include "prompter/recording/RecordButton.h"

#include "model/PrompterModel.h"
#include "platform/desktop/Wording.h"
#include "prompter/recording/LevelMeter.h"
#include "widgets/Button.h"
#include "widgets/Layouts.h"
#include "widgets/PlainText.h"

namespace velisto {

namespace {

constexpr int meterWidth = 48;

} // namespace

RecordButton::RecordButton(PrompterModel& model)
    : m_model(model)
    , m_record(iconButton({}, Icon::record, [&model] { model.toggleRecording(); }))
    , m_repeat(iconButton(
          "Abschnitt wiederholen", Icon::repeat, [&model] { model.repeatSection(); },
          localWording("Verhaspelt? Den Abschnitt noch einmal sprechen, die Aufnahme läuft weiter (⌘⌫, ⌃⌥⌫)")))
    , m_meter(new LevelMeter(model.recorder, meterWidth, Palette::track))
{
    m_record->setTint(Palette::record);
    // Otherwise it would slide under the pointer that has just started the recording and is about to stop it.
    QSizePolicy keepsItsPlace = m_repeat->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true);
    m_repeat->setSizePolicy(keepsItsPlace);
    setLayout(row({m_record, m_repeat, Gap{Space::xs}, m_meter}, 0));
    observe({&model}, this, [this] { refresh(); });
}

void RecordButton::refresh()
{
    const Recorder& recorder = m_model.recorder;
    // Stopping is offered as soon as the recorder is not off, whereas the meter's help names the
    // device only once isOn() holds. The two are asked separately.
    const bool running = !recorder.isOff();
    m_record->setTitle(running ? "Tonaufnahme beenden" : "Tonaufnahme starten");
    m_record->setIcon(running ? Icon::stopRecording : Icon::record);
    setHelp(m_record, running ? localWording("Tonaufnahme beenden und Take speichern (⌃⌥A)")
                              : localWording("Tonaufnahme starten (⌃⌥A)"));
    // Hiding it moves nothing, because the size policy from the constructor keeps its space.
    m_repeat->setVisible(m_model.canRepeatSection());
    setHelp(m_meter, recorder.isOn() ? "Pegel „" + recorder.deviceName() + "“" : "Pegel, sobald das Mikrofon an ist");
}

} // namespace velisto
