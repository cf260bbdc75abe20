#pragma once

#include "base/Numbers.h"

#include <QtGlobal>

#include <memory>
#include <span>
#include <stop_token>

namespace velisto {

/// The shape of all sound that is played or exported: interleaved floats. A frame is one sample of each channel.
struct SoundFormat {
    int rate = 48'000;
    int channels = 2;

    double secondsOf(qint64 frames) const { return static_cast<double>(frames) / rate; }
    qint64 framesFor(double seconds) const { return rounded<qint64>(seconds * rate); }
    qint64 framesIn(std::span<const float> samples) const { return std::ssize(samples) / channels; }
    size_t samplesFor(qint64 frames) const { return static_cast<size_t>(frames * channels); }
};

inline constexpr SoundFormat playbackFormat;

/// One unbroken stretch of sound in `playbackFormat`. Destroying it cuts the sound off.
class SpeakerStream {
public:
    /// How far, in seconds, writing runs ahead of hearing.
    static constexpr double lead = 0.15;

    virtual ~SpeakerStream() = default;

    /// Waits for room and queues the samples. For one worker thread. A stop cuts the sound off and ends the stream.
    virtual void write(std::span<const float> samples, const std::stop_token& stop) = 0;

    /// The seconds that have been heard: 0 until the sound starts, and never less than before. For any thread.
    virtual double heard() const = 0;
};

/// Where sound goes. It outlives its streams, of which several may sound at once.
class Speaker {
public:
    virtual ~Speaker() = default;

    /// Neither waits nor fails: a stream that cannot sound still keeps time.
    virtual std::unique_ptr<SpeakerStream> open() = 0;
};

} // namespace velisto
