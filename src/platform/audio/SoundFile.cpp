/*
 * Reads and writes sound files through libsndfile. A reader turns any range of frames into floats,
 * with silence where the file has none, and remembers the library's position to avoid needless
 * seeks. A writer fills a pending file block by block; committing first closes the library's
 * handle, then appends the trailing chunks, and only then gives the file its name. A commit is
 * therefore the last call on a writer.
 */
#include "platform/audio/SoundFile.h"

#include "platform/audio/Riff.h"

#include "base/Numbers.h"

#include <QFile>
#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sndfile.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velisto {

namespace {

using Encoding = SoundFileFormat::Encoding;

constexpr qint64 blockFrames = 65536;

// How an encoding is stored: the library's name for it and the bits that one sample takes.
struct Layout {
    int subtype;
    int bits;
};

Layout layoutOf(Encoding encoding)
{
    // Indexed by the value of `Encoding`, so the order must be that of the enum. WAV stores 8-bit
    // samples unsigned, hence `SF_FORMAT_PCM_U8`.
    constexpr std::array layouts{Layout{SF_FORMAT_PCM_U8, 8}, Layout{SF_FORMAT_PCM_16, 16},
                                 Layout{SF_FORMAT_PCM_24, 24}, Layout{SF_FORMAT_PCM_32, 32},
                                 Layout{SF_FORMAT_FLOAT, 32}};
    return layouts.at(static_cast<size_t>(encoding));
}

Encoding encodingOf(const SF_INFO& info)
{
    switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return Encoding::pcm8;
    case SF_FORMAT_PCM_16:
        return Encoding::pcm16;
    case SF_FORMAT_PCM_32:
        return Encoding::pcm32;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        return Encoding::float32;
    // 24-bit integers arrive here together with the compressed formats.
    default:
        return Encoding::pcm24;
    }
}

SoundFileHandle openFile(const QString& path, int mode, SF_INFO& info)
{
    // Opening reports through global variables of the library.
    static std::mutex mutex;
    const std::scoped_lock lock(mutex);
    // Lets `Riff::writeError` tell a cause from this call from one that an earlier call left
    // behind.
    errno = 0;
    return SoundFileHandle(sf_open(QFile::encodeName(path).constData(), mode, &info));
}

} // namespace

void SoundFileCloser::operator()(SNDFILE* file) const
{
    sf_close(file);
}

Result<SoundFileReader> SoundFileReader::open(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    // Asked of the system first, so that a missing or forbidden file is reported with its own
    // cause and not as unreadable sound.
    if (::stat(name.constData(), &status) != 0 || ::access(name.constData(), R_OK) != 0)
        return fail(systemError(errno));
    if (!S_ISREG(status.st_mode)) // Opening a pipe would wait for ever.
        return fail(Riff::unreadable());

    SF_INFO info = {};
    SoundFileHandle file = openFile(path, SFM_READ, info);
    if (!file || info.samplerate < 1 || info.channels < 1 || info.frames < 0)
        return fail(Riff::unreadable());
    if (info.frames > Riff::mostDataBytes)
        return fail(systemError(EFBIG));
    return SoundFileReader(std::move(file), {static_cast<double>(info.samplerate), info.channels, encodingOf(info)},
                           info.frames);
}

SoundFileReader::SoundFileReader(SoundFileHandle file, SoundFileFormat format, qint64 frames)
    : m_file(std::move(file))
    , m_format(format)
    , m_frames(frames)
{}

// Splits the span into silence before the file, frames from it, and silence after it. With 10
// frames in the file, 5 frames from -2 on are two of silence and frames 0 to 2; 5 frames from 8 on
// are frames 8 and 9 and three of silence.
Result<void> SoundFileReader::readFrames(qint64 first, std::span<float> interleaved)
{
    const qint64 channels = m_format.channels;
    const qint64 count = std::ssize(interleaved) / channels;
    // The span lies wholly behind the end or before the start. Past this test, `from` is a frame
    // of the file and `to` is not below it.
    if (first >= m_frames || first <= -count) {
        std::ranges::fill(interleaved, 0.0F);
        return {};
    }
    const qint64 from = std::max<qint64>(first, 0);
    const qint64 to = std::min(first + count, m_frames);
    // Reads that follow one another need no seek, which can be costly in a compressed file.
    if (from != m_position && sf_seek(m_file.get(), from, SEEK_SET) != from)
        return fail(Riff::unreadable());

    float* const start = interleaved.data() + (from - first) * channels;
    const qint64 got = sf_readf_float(m_file.get(), start, to - from);
    // Counts what was really read. A file that ends early is no error here and is filled up with
    // silence, so `m_position` is the only sign of it, and `readAll` relies on that.
    m_position = from + got;
    if (sf_error(m_file.get()) != SF_ERR_NO_ERROR)
        return fail(Riff::unreadable());
    std::fill(interleaved.data(), start, 0.0F);
    std::fill(start + got * channels, interleaved.data() + interleaved.size(), 0.0F);
    return {};
}

Result<void> SoundFileReader::read(qint64 first, std::span<float> samples)
{
    const qint64 channels = m_format.channels;
    // One channel needs no picking, and behind the end there is only silence, so both go straight
    // into the caller's memory.
    if (channels == 1 || first >= m_frames)
        return readFrames(first, samples);

    std::vector<float> block;
    for (qint64 done = 0; done < std::ssize(samples);) {
        // Divided by the channels, so that a block holds at most 65536 samples: 32768 frames in
        // stereo.
        const qint64 count = std::min<qint64>(blockFrames / channels, std::ssize(samples) - done);
        block.resize(count * channels);
        if (const Result<void> result = readFrames(first + done, block); !result)
            return result;
        for (qint64 frame = 0; frame < count; ++frame)
            samples[done++] = block[frame * channels];
    }
    return {};
}

Result<std::vector<float>> SoundFileReader::readAll()
{
    // A header may claim any length, so the memory is taken only when the last block is really there.
    float last = 0;
    // A missing frame reads as silence without failing; only a position that has moved past it
    // proves that it was there. Shorter files skip the test, as they need at most 256 KiB.
    if (m_frames > blockFrames && (!read(m_frames - blockFrames, {&last, 1}) || m_position <= m_frames - blockFrames))
        return fail(Riff::unreadable());
    if (m_frames > WavWriter::mostFrames({}))
        return fail(systemError(EFBIG));
    std::vector<float> samples(m_frames);
    return read(0, samples).map([&] { return std::move(samples); });
}

qint64 WavWriter::mostFrames(const SoundFileFormat& format)
{
    // For 16-bit stereo this is 4294950912 / 2 / 2 = 1073737728 frames. The lower bound of one
    // channel prevents a division by zero.
    return Riff::mostDataBytes / (layoutOf(format.encoding).bits / 8) / std::max(format.channels, 1);
}

Result<WavWriter> WavWriter::create(const OwnFolders& own, const QString& target, const SoundFileFormat& format,
                                    qint64 expectedFrames)
{
    if (expectedFrames > mostFrames(format))
        return fail(Riff::tooLong());
    SF_INFO info = {};
    info.samplerate = rounded<int>(format.sampleRate);
    info.channels = format.channels;
    info.format = SF_FORMAT_WAV | layoutOf(format.encoding).subtype;
    // Checked before the pending file is created, so a refused format touches nothing on the disk.
    if (info.samplerate < 1 || sf_format_check(&info) == SF_FALSE)
        return fail("Dieses Tonformat lässt sich nicht als WAV-Datei speichern.");

    Result<PendingFile> pending = PendingFile::create(own, target);
    if (!pending)
        return fail(pending.error());
    SoundFileHandle file = openFile(pending->path(), SFM_WRITE, info);
    if (!file)
        return fail(Riff::writeError());
    return WavWriter(std::move(*pending), std::move(file), format);
}

WavWriter::WavWriter(PendingFile pending, SoundFileHandle file, SoundFileFormat format)
    : m_pending(std::move(pending))
    , m_file(std::move(file))
    , m_format(format)
{}

// Takes whole frames only. They are counted before they are written, so a call that passes the
// limit writes nothing, and the count stays above the limit for later calls.
Result<void> WavWriter::append(std::span<const float> interleaved)
{
    m_frames += std::ssize(interleaved) / m_format.channels;
    if (m_frames > mostFrames(m_format))
        return fail(Riff::tooLong());
    while (!interleaved.empty()) {
        // Limits the integer copy that `appendBlock` makes to 65536 frames, however much the
        // caller hands over.
        const auto block =
            interleaved.first(std::min<qint64>(blockFrames * m_format.channels, std::ssize(interleaved)));
        if (const Result<void> result = appendBlock(block); !result)
            return result;
        interleaved = interleaved.subspan(block.size());
    }
    return {};
}

Result<void> WavWriter::appendBlock(std::span<const float> interleaved)
{
    const qint64 count = std::ssize(interleaved);
    errno = 0;
    // Counts samples, not frames. The library takes integers from the top bits of an `int`, which
    // is how `Riff::quantized` aligns them; its temporary result lives until the call is over.
    const qint64 written =
        m_format.encoding == Encoding::float32
            ? sf_write_float(m_file.get(), interleaved.data(), count)
            : sf_write_int(m_file.get(), Riff::quantized(interleaved, layoutOf(m_format.encoding).bits).data(), count);
    if (written != count)
        return fail(Riff::writeError());
    return {};
}

void WavWriter::addTrailingChunk(QByteArrayView id, QByteArray payload)
{
    Q_ASSERT(id.size() == 4);
    m_trailing.append({id.toByteArray(), std::move(payload)});
}

Result<void> WavWriter::close()
{
    errno = 0;
    // Closing still writes, so it can fail like any write. The handle is released first, or the
    // destructor would close it a second time.
    if (sf_close(m_file.release()) != 0)
        return fail(Riff::writeError());
    if (m_trailing.isEmpty())
        return {};
    // Must follow the closing, when the library has put its own sizes into the header;
    // `appendChunks` starts from the finished file.
    return Riff::appendChunks(m_pending.path(), m_trailing);
}

Result<void> WavWriter::commit()
{
    // A failed close skips the commit, and the target stays as it was.
    return close().and_then([this] { return m_pending.commit(); });
}

Result<QString> WavWriter::commitUnderFreeName()
{
    return close().and_then([this] { return m_pending.commitUnderFreeName(); });
}

} // namespace velisto
