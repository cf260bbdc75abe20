#pragma once

#include "base/Descriptor.h"
#include "base/Files.h"

#include <QList>

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

struct sf_private_tag;

// Sound files on the disk. A frame holds one sample of every channel; full scale is ±1. An object may be used on any
// thread, by one at a time.
namespace velisto {

struct SoundFileCloser {
    void operator()(sf_private_tag* file) const;
};
using SoundFileHandle = std::unique_ptr<sf_private_tag, SoundFileCloser>;

struct SoundFileFormat {
    enum class Encoding { pcm8, pcm16, pcm24, pcm32, float32 };

    double sampleRate = 0;
    int channels = 1;
    Encoding encoding = Encoding::pcm24;

    bool operator==(const SoundFileFormat&) const = default;
};

/// Reads any span of a WAV, AIFF, FLAC, Ogg or MP3 file, so that no caller has to hold a whole recording.
class SoundFileReader {
public:
    static Result<SoundFileReader> open(const QString& path);

    /// A compressed file reports the encoding that holds its sound without further loss.
    const SoundFileFormat& format() const { return m_format; }
    double sampleRate() const { return m_format.sampleRate; }
    qint64 frames() const { return m_frames; }
    double duration() const { return static_cast<double>(m_frames) / sampleRate(); }

    /// Fills `samples` with the first channel from frame `first` on. What lies outside the file is silence.
    Result<void> read(qint64 first, std::span<float> samples);

    /// Like `read`, with all channels interleaved.
    Result<void> readFrames(qint64 first, std::span<float> interleaved);

    /// The whole first channel.
    Result<std::vector<float>> readAll();

private:
    SoundFileReader(SoundFileHandle file, SoundFileFormat format, qint64 frames);

    SoundFileHandle m_file;
    SoundFileFormat m_format;
    qint64 m_frames;
    qint64 m_position = 0;
};

/// Writes a WAV file piece by piece. Only a committed file carries the target's name; any other leaves no trace.
class WavWriter {
public:
    /// Refuses, before anything is written, a number of frames that no WAV file can hold.
    static Result<WavWriter> create(const OwnFolders& own, const QString& target, const SoundFileFormat& format,
                                    qint64 expectedFrames = 0);

    /// About eight hours for a take at 48 kHz.
    static qint64 mostFrames(const SoundFileFormat& format);

    /// Integer encodings clip what lies beyond full scale and store undefined samples as silence.
    Result<void> append(std::span<const float> interleaved);

    /// Adds a chunk of this program's own after the sound, where every reader of WAV files passes over it and the
    /// header stays the plain one. `id` has four characters. A chunk that would make the file too long is left out.
    void addTrailingChunk(QByteArrayView id, QByteArray payload);

    /// Replaces the target.
    Result<void> commit();

    /// Never replaces a file: a taken name gets a number. Returns the path that it got.
    Result<QString> commitUnderFreeName();

private:
    WavWriter(PendingFile pending, SoundFileHandle file, SoundFileFormat format);

    Result<void> appendBlock(std::span<const float> interleaved);
    Result<void> close();

    PendingFile m_pending;
    SoundFileHandle m_file;
    SoundFileFormat m_format;
    qint64 m_frames = 0;
    QList<std::pair<QByteArray, QByteArray>> m_trailing;
};

} // namespace velisto
