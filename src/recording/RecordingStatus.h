#pragma once

#include <QString>

namespace velisto {

class Recorder;

/// What the recorder is doing, in the words of the overlay.
struct RecordingStatus {
    enum class Kind { off, waitingForPermission, ready, recording, paused };

    Kind kind = Kind::off;
    double seconds = 0; ///< Of the open take.

    static RecordingStatus of(const Recorder& recorder);

    QString word() const;
};

} // namespace velisto
