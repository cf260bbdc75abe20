/*
 * Condenses several answers of a recorder into one kind plus the seconds of its take, and turns
 * that pair into the short German text for display.
 */
#include "recording/RecordingStatus.h"

#include "core/FormatTime.h"
#include "recording/Recorder.h"

namespace velisto {

RecordingStatus RecordingStatus::of(const Recorder& recorder)
{
    const double seconds = recorder.takeSeconds();
    if (!recorder.isOn())
        return {recorder.isOff() ? Kind::off : Kind::waitingForPermission, seconds};
    if (recorder.writing())
        return {Kind::recording, seconds};
    // The recorder is on but not writing, so the seconds decide: 12.5 in the take gives `paused`,
    // 0 gives `ready`.
    return {seconds > 0 ? Kind::paused : Kind::ready, seconds};
}

QString RecordingStatus::word() const
{
    switch (kind) {
    case Kind::off:
        return "Aus";
    case Kind::waitingForPermission:
        return "Mikrofon-Freigabe …";
    case Kind::ready:
        return "Bereit";
    case Kind::recording:
        return "Aufnahme " + formatTime(seconds);
    case Kind::paused:
        return "Pausiert " + formatTime(seconds);
    }
    Q_UNREACHABLE();
}

} // namespace velisto
