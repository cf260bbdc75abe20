/*
 * Delivers a file's sound as samples at exact positions in a wanted format. Decoded frames pass
 * through a resampler into one chunk of samples with a known start, and a read copies from
 * successive chunks whatever overlaps its span. Unbroken frames form a run that shares one
 * resampler; a jump in time, or a frame that the resampler does not accept, begins a new one.
 * Reading on continues from the chunk at hand, while any other position costs a seek.
 */
#include "platform/media/AudioReader.h"

#include "base/Numbers.h"
#include "platform/media/Ffmpeg.h"

#include <numeric>

namespace velisto {

namespace {

/// Decoders and the resampling filter need this many seconds to settle after a seek.
constexpr double preRoll = 0.3;
/// A frame whose stamp is further than this from the end of the one before begins a new run. Less is rounding.
constexpr double largestJitter = 0.03;
/// Stamps beyond this are damage, and could overflow a sample position.
constexpr double latestTime = MediaInfo::longestDuration;
/// 2 GB of floats: three hours at 48 kHz.
constexpr qint64 mostSamplesInMemory = 1 << 29;

} // namespace

Result<std::unique_ptr<AudioReader>> AudioReader::open(const QString& path, SoundFormat format)
{
    return Decoder::open(path, MediaFile::Track::sound).map([&](Decoder decoder) {
        return std::make_unique<AudioReader>(std::move(decoder), format);
    });
}

AudioReader::AudioReader(Decoder decoder, SoundFormat format)
    : m_decoder(std::move(decoder))
    , m_format(format)
{}

Result<void> AudioReader::read(qint64 position, std::span<float> samples)
{
    // Places that no chunk covers, such as gaps and the time after the end, keep this silence.
    std::ranges::fill(samples, 0);
    const qint64 end = position + m_format.framesIn(samples);
    // The position is taken out first and put back only on success, so a read that fails makes the
    // next one seek. When it matches, the loop starts with the chunk left over from the last read,
    // whose tail may still be needed.
    Result<void> state = std::exchange(m_position, std::nullopt) == position ? Result<void>() : seek(position);
    for (; state; state = nextChunk()) {
        const qint64 from = std::max(position, m_chunkStart);
        const qint64 to = std::min(end, chunkEnd());
        if (from < to) {
            std::copy_n(&m_chunk[m_format.samplesFor(from - m_chunkStart)], m_format.samplesFor(to - from),
                        &samples[m_format.samplesFor(from - position)]);
        }
        if (m_isAtEnd || chunkEnd() >= end) {
            m_position = end;
            break;
        }
    }
    return state;
}

Result<qint64> AudioReader::findEnd(double duration)
{
    const qint64 stated = m_format.framesFor(duration);
    // The search moves the chunk away from where the last read ended, so the next read has to
    // seek.
    m_position.reset();
    Result<void> state = seek(stated);
    while (state && !m_isAtEnd && chunkEnd() < stated)
        state = nextChunk();
    return state.map([&] { return std::clamp<qint64>(chunkEnd(), 0, stated); });
}

Result<void> AudioReader::seek(qint64 position)
{
    m_resampler.reset();
    m_chunk.clear();
    m_chunkStart = 0;
    return m_decoder.seek(m_format.secondsOf(position) - preRoll).and_then([this](const Decoder::Decoded& first) {
        return takeChunk(first);
    });
}

Result<void> AudioReader::nextChunk()
{
    return m_decoder.next().and_then([this](const Decoder::Decoded& decoded) { return takeChunk(decoded); });
}

Result<void> AudioReader::takeChunk(const Decoder::Decoded& decoded)
{
    // Must come before the chunk is replaced, as it needs the old length. A new run sets its own
    // start instead.
    m_chunkStart = chunkEnd();
    m_isAtEnd = !decoded.frame;
    if (m_isAtEnd) {
        m_chunk = m_resampler ? m_resampler->drain() : std::vector<float>();
        return {};
    }
    if (!m_resampler || !m_resampler->accepts(*decoded.frame) || std::abs(decoded.time - m_runEnd) > largestJitter) {
        if (const auto begun = beginRun(decoded); !begun)
            return begun;
    }
    m_runEnd += static_cast<double>(decoded.frame->nb_samples) / decoded.frame->sample_rate;
    m_chunk = m_resampler->convert(*decoded.frame);
    return {};
}

Result<void> AudioReader::beginRun(const Decoder::Decoded& decoded)
{
    return Resampler::create(*decoded.frame, m_format).map([&](Resampler resampler) {
        // The run is lengthened back to a moment at which both rates have a sample, so that its phase is always the
        // same.
        const int rate = decoded.frame->sample_rate;
        const qint64 period = rate / std::gcd(rate, m_format.rate);
        const auto first = rounded<qint64>(clamped(decoded.time, -latestTime, latestTime) * rate);
        // From 44100 to 48000 Hz the period is 147. A first sample of 1000 gives a lead of 118 and
        // a start at 882, which is exactly 960 at the new rate. Adding the period keeps the lead
        // from going negative for times before zero.
        const qint64 lead = (first % period + period) % period;
        resampler.leadIn(static_cast<int>(lead));
        m_resampler = std::move(resampler);
        m_chunkStart = av_rescale(first - lead, m_format.rate, rate);
        m_runEnd = decoded.time;
    });
}

Result<std::vector<float>> readMono(const QString& path, int rate, const std::stop_token& stop)
{
    const auto info = MediaInfo::read(path);
    const auto reader = info.and_then([&](const MediaInfo&) { return AudioReader::open(path, {rate, 1}); });
    const auto length = reader.and_then([&](const auto& opened) { return opened->findEnd(info->duration); });
    if (!length)
        return fail(length.error());
    if (*length > mostSamplesInMemory)
        return fail("Der Ton ist zu lang.");

    std::vector<float> samples(static_cast<size_t>(*length));
    // Steps of one second let a stop request take effect early. Each span begins where the last
    // one ended, so only the first read seeks.
    for (qint64 position = 0; position < *length; position += rate) {
        if (stop.stop_requested())
            return fail(Error::cancelled());
        const std::span second(samples.begin() + position, samples.begin() + std::min(position + rate, *length));
        if (const auto read = (*reader)->read(position, second); !read)
            return fail(read.error());
    }
    return samples;
}

} // namespace velisto
