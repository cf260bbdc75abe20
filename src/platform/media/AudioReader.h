#pragma once

#include "platform/media/Composition.h"
#include "platform/media/Decoder.h"
#include "platform/media/Resampler.h"

namespace velisto {

/// The sound of a file in a given format. A span holds the same samples whether it was reached by reading on or by a
/// seek, as far as the file's time stamps are exact.
class AudioReader : public SoundReader {
public:
    static Result<std::unique_ptr<AudioReader>> open(const QString& path, SoundFormat format = playbackFormat);
    AudioReader(Decoder decoder, SoundFormat format);

    Result<void> read(qint64 position, std::span<float> samples) override;

    /// The position at which the sound really ends, near the `duration` that the file states. Encoders pad their last
    /// packet, so the two differ by enough to be heard in a loop.
    Result<qint64> findEnd(double duration);

private:
    qint64 chunkEnd() const { return m_chunkStart + m_format.framesIn(m_chunk); }
    Result<void> seek(qint64 position);
    Result<void> nextChunk();
    Result<void> takeChunk(const Decoder::Decoded& decoded);
    Result<void> beginRun(const Decoder::Decoded& decoded);

    Decoder m_decoder;
    const SoundFormat m_format;
    std::optional<qint64> m_position; ///< Where the last span ended.

    std::optional<Resampler> m_resampler; ///< Of the unbroken run of frames that is being decoded.
    double m_runEnd = 0;
    std::vector<float> m_chunk;
    qint64 m_chunkStart = 0;
    bool m_isAtEnd = false;
};

/// The whole sound of a file as mono samples at `rate`.
Result<std::vector<float>> readMono(const QString& path, int rate, const std::stop_token& stop = {});

} // namespace velisto
