/*
 * Offers two sources of picture and sound behind one interface: a media file, opened anew for each
 * reader, and a mono clip held in memory, which has sound only. Clip sound is converted while it
 * is read: input is taken in pieces, resampled into a buffer and handed out from its front.
 * Reading on keeps the resampler and the buffer; a jump starts both afresh.
 */
#include "platform/media/Composition.h"

#include "base/Numbers.h"
#include "platform/media/AudioReader.h"
#include "platform/media/Resampler.h"
#include "platform/media/VideoReader.h"

namespace velisto {

namespace {

class FileComposition : public Composition {
public:
    FileComposition(QString path, const MediaInfo& info)
        : m_path(std::move(path))
        , m_info(info)
    {}

    MediaInfo info() const override { return m_info; }
    Result<std::unique_ptr<PictureReader>> openPictures() const override { return VideoReader::open(m_path); }
    Result<std::unique_ptr<SoundReader>> openSound() const override { return AudioReader::open(m_path); }
    QString unchangedFilm() const override { return m_path; }

private:
    const QString m_path;
    const MediaInfo m_info;
};

/// Resamples a clip piece by piece as it is played.
class ClipReader : public SoundReader {
public:
    ClipReader(std::span<const float> clip, SoundFormat format)
        : m_clip(clip)
        , m_format(format)
    {}

    Result<void> read(qint64 position, std::span<float> samples) override
    {
        if (!m_resampler || position != m_position) {
            auto resampler = Resampler::create(m_format, playbackFormat);
            if (!resampler)
                return fail(resampler.error());
            m_resampler = std::move(*resampler);
            // `position` counts frames at the playback rate, the clip its own: one second in is
            // sample 22050 of a clip at 22050 Hz. Past the end the rest is empty and the read
            // gives silence.
            const qint64 start = m_format.framesFor(playbackFormat.secondsOf(position));
            m_rest = m_clip.subspan(static_cast<size_t>(std::clamp<qint64>(start, 0, std::ssize(m_clip))));
            m_ready.clear();
        }
        while (m_ready.size() < samples.size() && !m_rest.empty()) {
            const auto piece = m_rest.first(std::min(m_rest.size(), samples.size()));
            m_rest = m_rest.subspan(piece.size());
            std::ranges::copy(m_resampler->convert(piece), std::back_inserter(m_ready));
            // The filter holds back some sound until it is drained. This happens once, as an empty
            // rest keeps the loop from running again until the next jump.
            if (m_rest.empty())
                std::ranges::copy(m_resampler->drain(), std::back_inserter(m_ready));
        }
        // Pads with silence at the end of the clip, but never shortens, since surplus samples
        // belong to the next span.
        m_ready.resize(std::max(m_ready.size(), samples.size()));
        std::copy_n(m_ready.begin(), samples.size(), samples.begin());
        m_ready.erase(m_ready.begin(), m_ready.begin() + std::ssize(samples));
        m_position = position + playbackFormat.framesIn(samples);
        return {};
    }

private:
    const std::span<const float> m_clip;
    const SoundFormat m_format;
    std::optional<Resampler> m_resampler;
    std::span<const float> m_rest;
    std::vector<float> m_ready; ///< Converted, from `m_position` on.
    qint64 m_position = 0;
};

class ClipComposition : public Composition {
public:
    ClipComposition(std::vector<float> samples, SoundFormat format)
        : m_samples(std::move(samples))
        , m_format(format)
    {}

    MediaInfo info() const override
    {
        return {.duration = m_format.secondsOf(std::ssize(m_samples)), .hasSound = true};
    }
    Result<std::unique_ptr<PictureReader>> openPictures() const override { return fail(MediaError::noPicture()); }

    Result<std::unique_ptr<SoundReader>> openSound() const override
    {
        // The reader only refers to the samples, which stay in place because the vector is
        // constant.
        return std::make_unique<ClipReader>(m_samples, m_format);
    }

private:
    const std::vector<float> m_samples;
    const SoundFormat m_format;
};

} // namespace

std::shared_ptr<const Composition> fileComposition(const QString& path, const MediaInfo& info)
{
    return std::make_shared<FileComposition>(path, info);
}

Result<std::shared_ptr<const Composition>> clipComposition(std::vector<float> samples, double rate)
{
    const SoundFormat format{.rate = rounded<int>(rate), .channels = 1};
    // This resampler is thrown away. It only tests the rate, so that an unusable one fails here
    // and not at the first read.
    if (const auto resampler = Resampler::create(format, playbackFormat); !resampler)
        return fail(resampler.error());
    return std::make_shared<ClipComposition>(std::move(samples), format);
}

} // namespace velisto
