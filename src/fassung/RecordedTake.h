#pragma once

#include "base/Result.h"
#include "music/MusicBed.h"

#include <QList>

#include <stop_token>

namespace velisto {

/// Where a take file was recorded at all and where somebody speaks in it, on a grid of windows.
/// Times are seconds from the start of the file, which in the reading mode are film times.
struct RecordedTake {
    static constexpr double window = 0.1;

    QString file;
    double duration = 0;
    /// Per window: the microphone was recording, as the take's record says, whatever it heard. A take without a record
    /// was recording where some sample is not exactly 0.
    QList<bool> active;
    QList<bool> speech; ///< Per window, with short gaps bridged.

    bool operator==(const RecordedTake&) const = default;

    /// Reads the file once, block by block. A take at a rate that no microphone delivers is refused.
    static Result<RecordedTake> scan(const QString& file, const std::stop_token& stop = {});
    /// Fails when no microphone delivers `rate`: such a take was not recorded by one.
    static Result<void> checkRate(double rate);

    /// Speech is what stands clearly above the room's noise, judged from the level of each window.
    static QList<bool> detectSpeech(const QList<float>& rms, const QList<bool>& active);

    /// One span for each stretch of speech windows, in order.
    QList<SpeechSpan> speechRuns() const;

    /// The share of the windows between the two times that were recorded. Those beyond the take's end were not.
    double coverage(double from, double to) const;
};

} // namespace velisto
