/*
 * Wraps a libswresample context that puts out interleaved floats. Both public ways to create one
 * meet in a private `create`, which checks the rate and sets up the mixing, and all conversions
 * end in one private `convert`. The context keeps state between calls, so the pieces of a run must
 * be passed in order, with `drain` last.
 */
#include "platform/media/Resampler.h"

#include "platform/media/Ffmpeg.h"

namespace velisto {

namespace {

constexpr int lowestRate = 1000;
constexpr int highestRate = 768'000;

} // namespace

Result<Resampler> Resampler::create(const AVFrame& frame, SoundFormat to)
{
    AVChannelLayout layout = frame.ch_layout;
    // Only a native layout of more than two channels is kept as stated. Otherwise the usual layout
    // for that count is used, so an oddly labelled single channel counts as plain mono.
    if (layout.order != AV_CHANNEL_ORDER_NATIVE || layout.nb_channels <= 2)
        av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
    return create(frame.sample_rate, &layout, frame.format, to);
}

Result<Resampler> Resampler::create(SoundFormat from, SoundFormat to)
{
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, from.channels);
    return create(from.rate, &layout, AV_SAMPLE_FMT_FLT, to);
}

Result<Resampler> Resampler::create(int rate, AVChannelLayout* layout, int sampleFormat, SoundFormat to)
{
    const Error unusable{"Der Ton hat ein Format, das sich nicht abspielen lässt."};
    if (rate < lowestRate || rate > highestRate)
        return fail(unusable);
    AVChannelLayout toLayout{};
    av_channel_layout_default(&toLayout, to.channels);
    SwrContext* made = nullptr;
    if (swr_alloc_set_opts2(&made, &toLayout, AV_SAMPLE_FMT_FLT, to.rate, layout,
                            static_cast<AVSampleFormat>(sampleFormat), rate, 0, nullptr)
        < 0)
        return fail(unusable);
    ResamplerHandle context(made);

    // For float output the library does not limit the sum of the weights by itself. In a 5.1
    // mix-down to stereo, 1 + 0.71 + 0.71 = 2.42 could go beyond full scale; with this limit the
    // weights are scaled down to a sum of 1. Options and matrix must be set before `swr_init`.
    av_opt_set_double(made, "rematrix_maxval", 1, 0);
    // One weight of 1 for each output channel; the default for stereo would lower mono by 3 dB.
    if (layout->nb_channels == 1)
        swr_set_matrix(made, std::vector<double>(static_cast<size_t>(to.channels), 1).data(), 1);
    if (swr_init(made) < 0)
        return fail(unusable);
    return Resampler(std::move(context), {rate, layout->nb_channels}, sampleFormat, to);
}

Resampler::Resampler(ResamplerHandle context, SoundFormat from, int sampleFormat, SoundFormat to)
    : m_context(std::move(context))
    , m_from(from)
    , m_sampleFormat(sampleFormat)
    , m_to(to)
{}

bool Resampler::accepts(const AVFrame& frame) const
{
    // `convert` reads a frame's planes by these values, so a frame that is refused here must not
    // be passed to it.
    return frame.sample_rate == m_from.rate && frame.ch_layout.nb_channels == m_from.channels
           && frame.format == m_sampleFormat;
}

std::vector<float> Resampler::convert(const AVFrame& frame)
{
    return convert(const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
}

std::vector<float> Resampler::convert(std::span<const float> samples)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
    return convert(&bytes, static_cast<int>(m_from.framesIn(samples)));
}

std::vector<float> Resampler::drain()
{
    return convert(nullptr, 0);
}

void Resampler::leadIn(int frames)
{
    swr_inject_silence(m_context.get(), frames);
}

std::vector<float> Resampler::convert(const uint8_t** planes, int frames)
{
    // An upper bound that includes what the filter holds back. At least one frame of room keeps
    // the output pointer valid; the vector is then cut to what really came, and an error yields no
    // samples.
    const int room = std::max(swr_get_out_samples(m_context.get(), frames), 1);
    std::vector<float> samples(m_to.samplesFor(room));
    auto* bytes = reinterpret_cast<uint8_t*>(samples.data());
    samples.resize(m_to.samplesFor(std::max(swr_convert(m_context.get(), &bytes, room, planes, frames), 0)));
    return samples;
}

} // namespace velisto
