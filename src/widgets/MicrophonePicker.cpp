/*
 * Binds the picker and the recorder both ways: a choice sets the device, and the observer
 * refreshes entries, selection and enabled state, none of which emits `chosen`, so nothing is
 * written back.
 */
#include "widgets/MicrophonePicker.h"

#include "recording/Recorder.h"

namespace velisto {

MicrophonePicker::MicrophonePicker(Recorder& recorder)
    : Picker("Mikrofon")
{
    connect(this, &Picker::chosen, &recorder,
            [&recorder](const QVariant& uid) { recorder.deviceUID = uid.toString(); });
    observe({&recorder}, this, [this, &recorder] {
        QList<Entry> entries;
        for (const AudioInput& choice : recorder.deviceChoices())
            entries.append({choice.name, choice.uid});
        setEntries(entries);
        setValue(recorder.deviceUID());
        setEnabled(recorder.isOff());
    });
}

} // namespace velisto
