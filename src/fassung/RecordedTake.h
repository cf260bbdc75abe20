#pragma once

#include "base/Result.h"
#include "music/MusicBed.h"
#include "recording/TakeFile.h"

#include <QList>

#include <stop_token>

namespace velisto {

/// Where a take file was recorded at all and where somebody speaks in it, on a grid of windows.
/// Times are seconds from the start of the file, which in the reading mode are film times.
struct RecordedTake {
    static constexpr double window = TakeFile::window;

    QString file;
    double duration = 0;
    QList<bool> active; ///< Per window: some sample is not exactly 0.
    QList<bool> speech; ///< Per window, with short gaps bridged.
    /// Where the microphone recorded into the take, as its record says, whatever it heard. None for a take without
    /// a record: that one was recording where it has sound.
    std::optional<QList<SampleSpan>> recorded;
    qint64 windowFrames = 1; ///< The samples of each window.

    bool operator==(const RecordedTake&) const = default;

    /// Reads the file once, block by block. A take at a rate that no microphone delivers is refused.
    static Result<RecordedTake> scan(const QString& file, const std::stop_token& stop = {});
    /// Fails when no microphone delivers `rate`: such a take was not recorded by one.
    static Result<void> checkRate(double rate);

    /// Speech is what stands clearly above the room's noise, judged from the level of each window.
    static QList<bool> detectSpeech(const QList<float>& rms, const QList<bool>& active);

    /// One span for each stretch of speech windows, in order.
    QList<SpeechSpan> speechRuns() const;

    /// The share of the windows between the two times that were recorded, none where the take holds no sound
    /// between them. Those beyond the take's end were not recorded.
    double coverage(double from, double to) const;
};

} // namespace velisto
