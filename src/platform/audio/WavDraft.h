#pragma once

#include "base/Descriptor.h"
#include "base/OpenFolder.h"
#include "platform/audio/Riff.h"
#include "platform/audio/SoundFile.h"

namespace velisto {

/// A WAV file that is written in place while it grows, so that what has been written lies in the file whatever becomes
/// of the program. It is held locked while it is open. Until `finish` its header is that of a file without sound; then
/// it holds the bytes that a `WavWriter` gives the same frames and chunks.
class WavDraft {
public:
    /// Makes the file `name` in `folder`; it must not exist yet. Only 24-bit files are drafted.
    static Result<WavDraft> create(const OpenFolder& folder, const QString& name, const SoundFileFormat& format);
    /// Opens a draft that was left behind, only where it is a file of the folder's own (`OpenFolder::openOwnFile`).
    /// Fails with `inUse` when someone holds it, and with `notADraft` when the file does not begin as a draft does.
    static Result<WavDraft> reopen(const OpenFolder& folder, const QString& name);
    static Error inUse();
    static Error notADraft();

    const SoundFileFormat& format() const { return m_format; }
    /// As far as sound has been written, or as `finish` left it.
    qint64 frames() const { return m_frames; }

    /// Frames from `first` on. Writing beyond the end leaves silence between.
    Result<void> write(qint64 first, std::span<const float> interleaved);
    /// Cuts the sound back, or lengthens it with silence that takes no room on the disk.
    Result<void> resize(qint64 frames);
    /// Returns when what has been written is on the disk.
    Result<void> sync();
    /// Gives the file `frames` frames, the chunks after them and a header that says so.
    Result<void> finish(qint64 frames, const QList<std::pair<QByteArray, QByteArray>>& trailing);

private:
    WavDraft(Descriptor descriptor, SoundFileFormat format, qint64 frames);

    qint64 frameBytes() const;

    Descriptor m_descriptor;
    SoundFileFormat m_format;
    qint64 m_frames = 0;
};

/// The payload of the first chunk with the four characters `id` in a RIFF WAV file; none when the file is no such
/// file, has no such chunk, or the chunk is larger than `mostBytes` or cut short.
std::optional<QByteArray> readWavChunk(const QString& path, QByteArrayView id, qint64 mostBytes);

} // namespace velisto
