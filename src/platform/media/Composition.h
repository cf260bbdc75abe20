#pragma once

#include "platform/audio/Speaker.h"
#include "platform/media/MediaInfo.h"
#include "platform/media/VideoFrame.h"

#include <limits>
#include <memory>
#include <vector>

namespace velisto {

/// A frame and the span of film time in which it shows.
struct Picture {
    static constexpr double endless = std::numeric_limits<double>::infinity();

    VideoFrame frame;
    double from = 0;
    double until = endless;
};

/// For one thread at a time. Asking for each picture's `until` in turn is cheap; any other time may mean a seek.
class PictureReader {
public:
    virtual ~PictureReader() = default;

    /// The picture whose `until` is the first after `time`.
    virtual Result<Picture> pictureAt(double time, const std::stop_token& stop) = 0;
};

/// For one thread at a time. Going on where the last span ended is cheap; any other position may mean a seek.
class SoundReader {
public:
    virtual ~SoundReader() = default;

    /// Fills `samples` with the sound from the frame `position` on, and with silence where there is none.
    virtual Result<void> read(qint64 position, std::span<float> samples) = 0;
};

/// Picture and sound on one time line: what the player plays and what an export writes. It never changes, and each
/// user opens readers of its own, so several threads may share it. It outlives its readers.
class Composition {
public:
    virtual ~Composition() = default;

    virtual MediaInfo info() const = 0;

    /// Each only if `info` says that there is something to read. The sound comes in `playbackFormat`.
    virtual Result<std::unique_ptr<PictureReader>> openPictures() const = 0;
    virtual Result<std::unique_ptr<SoundReader>> openSound() const = 0;

    /// The file whose pictures it shows unchanged, if there is one. An export copies them if it can.
    virtual QString unchangedFilm() const { return {}; }
};

/// A file as it is. `info` is what `MediaInfo::read` gave for it.
std::shared_ptr<const Composition> fileComposition(const QString& path, const MediaInfo& info);

/// Mono samples from memory. A rate that cannot be played is an error.
Result<std::shared_ptr<const Composition>> clipComposition(std::vector<float> samples, double rate);

} // namespace velisto
