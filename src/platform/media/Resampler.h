#pragma once

#include "base/Result.h"
#include "platform/audio/Speaker.h"
#include "platform/media/Handles.h"

#include <vector>

struct AVChannelLayout;

namespace velisto {

/// Turns a run of sound into interleaved floats of another rate and channel count, without shifting it in time.
/// Mono keeps its level on every channel, and a mix-down cannot clip.
class Resampler {
public:
    /// For sound like that of `frame`.
    static Result<Resampler> create(const AVFrame& frame, SoundFormat to);
    /// For interleaved floats.
    static Result<Resampler> create(SoundFormat from, SoundFormat to);

    bool accepts(const AVFrame& frame) const;

    /// What the samples add to the output. The filter holds some back until `drain`.
    std::vector<float> convert(const AVFrame& frame);
    std::vector<float> convert(std::span<const float> samples);
    std::vector<float> drain();

    /// Lets the run begin with that many frames of silence.
    void leadIn(int frames);

private:
    Resampler(ResamplerHandle context, SoundFormat from, int sampleFormat, SoundFormat to);
    static Result<Resampler> create(int rate, AVChannelLayout* layout, int sampleFormat, SoundFormat to);
    std::vector<float> convert(const uint8_t** planes, int frames);

    ResamplerHandle m_context;
    SoundFormat m_from;
    int m_sampleFormat;
    SoundFormat m_to;
};

} // namespace velisto
