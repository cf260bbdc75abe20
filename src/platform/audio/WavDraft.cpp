/*
 * Keeps a 24-bit WAV file that can be written at any frame and taken up again later. A new draft
 * starts with a header that states no sound; samples then go straight to the byte offset of their
 * frame, and finishing sets the length, the true header and the trailing chunks. Reopening works
 * out the number of frames from the header and the length of the file. An exclusive lock on the
 * descriptor marks a draft as in use, and `m_frames` follows the end of its sound.
 */
#include "platform/audio/WavDraft.h"

#include "base/Files.h"
#include "base/Numbers.h"
#include "base/OpenFolder.h"
#include "platform/audio/Riff.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velisto {

namespace {

using Encoding = SoundFileFormat::Encoding;
using Riff::littleEndian16;
using Riff::littleEndian32;
using Riff::tooLong;

// Limits the packed copy in `write`: a stereo block takes 65536 * 2 * 3 = 393216 bytes.
constexpr qint64 blockFrames = 65536;

// The header of a plain WAV file of integer samples: "RIFF", its size, "WAVE", a format chunk of 16 bytes, and the
// header of the data chunk. It is what the library writes.
constexpr qint64 plainHeaderBytes = 44;
constexpr quint16 integerFormat = 1;
constexpr int draftBits = 24;

QByteArray plainHeader(const SoundFileFormat& format, qint64 dataBytes)
{
    const int rate = rounded<int>(format.sampleRate);
    const int frameBytes = draftBits / 8 * format.channels;
    // The outer size counts the zero after odd data, the data chunk's own size does not. One mono
    // frame of 3 bytes gives 36 + 3 + 1 = 40 outside and 3 inside.
    return "RIFF" + littleEndian32(plainHeaderBytes - Riff::chunkHeaderBytes + dataBytes + dataBytes % 2) + "WAVE"
           + "fmt " + littleEndian32(16) + littleEndian16(integerFormat) + littleEndian16(format.channels)
           + littleEndian32(rate) + littleEndian32(static_cast<qint64>(rate) * frameBytes) + littleEndian16(frameBytes)
           + littleEndian16(draftBits) + "data" + littleEndian32(dataBytes);
}

/// The format and the size of the data chunk of a header that `plainHeader` made.
std::optional<std::pair<SoundFileFormat, qint64>> readPlainHeader(const QByteArray& header)
{
    const auto number16 = [&](qint64 at) { return qFromLittleEndian<quint16>(header.constData() + at); };
    const auto number32 = [&](qint64 at) { return qFromLittleEndian<quint32>(header.constData() + at); };
    // The length is tested first, since the numbers are read at fixed offsets. No channels at all
    // must be refused, because `reopen` divides by the size of a frame.
    if (header.size() != plainHeaderBytes || !header.startsWith("RIFF") || header.sliced(8, 8) != "WAVEfmt "
        || number32(16) != 16 || number16(20) != integerFormat || number16(22) < 1 || number32(24) < 1
        || number16(34) != draftBits || header.sliced(36, 4) != "data")
        return std::nullopt;
    return std::pair{SoundFileFormat{static_cast<double>(number32(24)), number16(22), Encoding::pcm24},
                     static_cast<qint64>(number32(40))};
}

/// 24-bit samples as the library stores them: the top three bytes of a quantized integer, lowest first.
QByteArray packed24(std::span<const float> samples)
{
    const std::vector<int> values = Riff::quantized(samples, draftBits);
    QByteArray bytes(std::ssize(values) * 3, Qt::Uninitialized);
    char* out = bytes.data();
    for (const int value : values) {
        // Unsigned, so that the shifts bring in no sign bits. The lowest byte is zero after
        // `quantized` and is dropped: 0.5 is 0x40000000 and is stored as 00 00 40.
        const auto bits = static_cast<quint32>(value);
        *out++ = static_cast<char>(bits >> 8);
        *out++ = static_cast<char>(bits >> 16);
        *out++ = static_cast<char>(bits >> 24);
    }
    return bytes;
}

} // namespace

Error WavDraft::inUse()
{
    return {"Die Datei wird gerade geschrieben."};
}

Error WavDraft::notADraft()
{
    return Riff::unreadable();
}

Result<WavDraft> WavDraft::create(const OpenFolder& folder, const QString& name, const SoundFileFormat& format)
{
    // The header has room for whole rates only, and `packed24` knows no other encoding, so
    // anything else is refused before a file exists.
    if (format.encoding != Encoding::pcm24 || format.channels < 1 || rounded<int>(format.sampleRate) < 1)
        return fail("Dieses Tonformat lässt sich nicht als WAV-Datei speichern.");
    Result<Descriptor> file = folder.createFile(name);
    if (!file)
        return fail(file.error());
    // The number stays valid after the move below, as the draft then owns the same open
    // descriptor.
    const int descriptor = file->get();
    ::flock(descriptor, LOCK_EX); // Until it is closed, nobody takes it for one that was left behind.
    WavDraft draft(std::move(*file), format, 0);
    // A data size of 0 marks the draft as unfinished, which `reopen` looks for.
    if (const Result<void> written = writeAt(descriptor, 0, plainHeader(format, 0)); !written)
        return fail(written.error());
    return draft;
}

Result<WavDraft> WavDraft::reopen(const OpenFolder& folder, const QString& name)
{
    Result<Descriptor> file = folder.openOwnFile(name, OpenFolder::Access::readWrite);
    if (!file)
        return fail(file.error());
    const int descriptor = file->get();
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return fail(systemError(errno));
    // Does not wait: a lock held elsewhere means that the draft is still being written, and the
    // caller hears so at once.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return fail(errno == EWOULDBLOCK ? inUse() : systemError(errno));

    QByteArray header(plainHeaderBytes, Qt::Uninitialized);
    // Repeats a read that a signal interrupted. A file shorter than the header is no draft.
    if (TEMP_FAILURE_RETRY(::pread(descriptor, header.data(), header.size(), 0)) != header.size())
        return fail(notADraft());
    const auto parsed = readPlainHeader(header);
    if (!parsed)
        return fail(notADraft());
    const auto& [format, dataBytes] = *parsed;
    const qint64 frameBytes = static_cast<qint64>(draftBits / 8) * format.channels;
    // A draft states its size only once it is finished; until then, what it holds is what was written. Whatever the
    // header says, the draft holds no more than the sound in the file.
    const qint64 held = std::max<qint64>(status.st_size - plainHeaderBytes, 0);
    // The division drops a frame that was cut short: an unfinished mono draft of 44 + 3001 bytes
    // holds 1000 frames. In a finished one, the stated size keeps trailing chunks from being
    // counted as sound.
    const qint64 frames = (dataBytes > 0 ? std::min(dataBytes, held) : held) / frameBytes;
    return WavDraft(std::move(*file), format, frames);
}

WavDraft::WavDraft(Descriptor descriptor, SoundFileFormat format, qint64 frames)
    : m_descriptor(std::move(descriptor))
    , m_format(format)
    , m_frames(frames)
{}

qint64 WavDraft::frameBytes() const
{
    return static_cast<qint64>(draftBits / 8) * m_format.channels;
}

// May overwrite earlier frames or start behind the end; the system fills such a gap with zero
// bytes, which are silence in 24-bit samples. A failure can leave some blocks written, but
// `m_frames` then stays as it was.
Result<void> WavDraft::write(qint64 first, std::span<const float> interleaved)
{
    const qint64 channels = m_format.channels;
    const qint64 count = std::ssize(interleaved) / channels;
    if (first < 0 || first + count > WavWriter::mostFrames(m_format))
        return fail(tooLong());
    for (qint64 done = 0; done < count;) {
        const qint64 block = std::min(blockFrames, count - done);
        // In stereo a frame has 6 bytes, so frame 10 lies at 44 + 60 = 104.
        const Result<void> written = writeAt(m_descriptor.get(), plainHeaderBytes + (first + done) * frameBytes(),
                                             packed24(interleaved.subspan(done * channels, block * channels)));
        if (!written)
            return written;
        done += block;
    }
    // Writing inside the draft must not shorten it.
    m_frames = std::max(m_frames, first + count);
    return {};
}

Result<void> WavDraft::resize(qint64 frames)
{
    if (frames < 0 || frames > WavWriter::mostFrames(m_format))
        return fail(tooLong());
    // Cuts the sound or lengthens it with silence. The header is left alone, so its size is right
    // only after `finish`.
    if (::ftruncate(m_descriptor.get(), plainHeaderBytes + frames * frameBytes()) != 0)
        return fail(systemError(errno));
    m_frames = frames;
    return {};
}

Result<void> WavDraft::sync()
{
    return syncData(m_descriptor.get());
}

// The order matters. Cutting comes first and also removes whatever lay behind the sound, then the
// zero and the header make a complete plain file, and the chunks come last because `appendChunks`
// corrects the size that this header states.
Result<void> WavDraft::finish(qint64 frames, const QList<std::pair<QByteArray, QByteArray>>& trailing)
{
    const qint64 dataBytes = frames * frameBytes();
    // Also refuses a number of frames out of range, before anything in the file has changed.
    if (const Result<void> cut = resize(frames); !cut)
        return cut;
    // The library ends a data chunk of odd size with its zero.
    if (dataBytes % 2 != 0 && ::ftruncate(m_descriptor.get(), plainHeaderBytes + dataBytes + 1) != 0)
        return fail(systemError(errno));
    if (const Result<void> written = writeAt(m_descriptor.get(), 0, plainHeader(m_format, dataBytes)); !written)
        return written;
    if (!trailing.isEmpty()) {
        if (const Result<void> appended = Riff::appendChunks(m_descriptor.get(), trailing); !appended)
            return appended;
    }
    // Called after the last change, so that sound, header and chunks are all handed to the disk
    // before success is reported.
    if (::fsync(m_descriptor.get()) != 0)
        return fail(systemError(errno));
    return {};
}

} // namespace velisto
