#include "platform/audio/SoundFile.h"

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

/// A WAV file states its size in 32 bits, and its header needs some of that room.
constexpr qint64 mostDataBytes = (1LL << 32) - 16384;

struct Layout {
    int subtype;
    int bits;
};

Layout layoutOf(Encoding encoding)
{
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
    default:
        return Encoding::pcm24;
    }
}

Error unreadable()
{
    return {"Die Datei ist keine lesbare Tondatei."};
}

Error tooLong()
{
    return {"Der Ton ist zu lang für eine WAV-Datei."};
}

/// The library leaves the cause of a failed write in `errno`.
Error writeError()
{
    return systemError(errno != 0 ? errno : EIO);
}

SoundFileHandle openFile(const QString& path, int mode, SF_INFO& info)
{
    // Opening reports through global variables of the library.
    static std::mutex mutex;
    const std::scoped_lock lock(mutex);
    errno = 0;
    return SoundFileHandle(sf_open(QFile::encodeName(path).constData(), mode, &info));
}

// A RIFF file is a header of 12 bytes ("RIFF", the size of what follows, "WAVE") and then chunks: four characters, a
// size, the payload, and a zero after a payload of odd size.
constexpr qint64 riffHeaderBytes = 12;
constexpr qint64 chunkHeaderBytes = 8;
constexpr qint64 largestRiffSize = 0xFFFFFFFFLL;

QByteArray littleEndian32(qint64 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(static_cast<quint32>(value), bytes.data());
    return bytes;
}

bool writeAt(int descriptor, QByteArrayView bytes, qint64 offset)
{
    while (!bytes.isEmpty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(::pwrite(descriptor, bytes.data(), bytes.size(), offset));
        if (count <= 0)
            return false;
        bytes = bytes.sliced(count);
        offset += count;
    }
    return true;
}

/// Puts the chunks after the last one and corrects the size in the header. Chunks that do not fit are left out.
Result<void> appendChunks(int descriptor, const QList<std::pair<QByteArray, QByteArray>>& chunks)
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return fail(systemError(errno));

    QByteArray tail(status.st_size % 2, '\0'); // The chunk before may end without its zero.
    for (const auto& [id, payload] : chunks) {
        tail += id + littleEndian32(payload.size()) + payload;
        tail.append(payload.size() % 2, '\0');
    }
    const qint64 riffSize = status.st_size + tail.size() - chunkHeaderBytes;
    if (riffSize > largestRiffSize)
        return {};
    if (!writeAt(descriptor, tail, status.st_size)) {
        // The sound is whole without them, as it would be in a file from before they were written.
        (void)::ftruncate(descriptor, status.st_size);
        return {};
    }
    errno = 0;
    if (!writeAt(descriptor, littleEndian32(riffSize), 4))
        return fail(writeError());
    return {};
}

Result<void> appendChunks(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& chunks)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return fail(systemError(errno));
    const auto closer = qScopeGuard([&] { ::close(descriptor); });
    return appendChunks(descriptor, chunks);
}

/// Rounded to `bits` and aligned to the top of an integer, the inverse of reading: a sample survives any number of
/// round trips.
std::vector<int> quantized(std::span<const float> samples, int bits)
{
    const double fullScale = std::ldexp(1, bits - 1);
    std::vector<int> result(samples.size());
    std::ranges::transform(samples, result.begin(), [=](float sample) {
        const double value = std::isnan(sample) ? 0 : std::clamp(sample * fullScale, -fullScale, fullScale - 1);
        return static_cast<int>(value + std::copysign(0.5, value)) << (32 - bits);
    });
    return result;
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
    if (::stat(name.constData(), &status) != 0 || ::access(name.constData(), R_OK) != 0)
        return fail(systemError(errno));
    if (!S_ISREG(status.st_mode)) // Opening a pipe would wait for ever.
        return fail(unreadable());

    SF_INFO info = {};
    SoundFileHandle file = openFile(path, SFM_READ, info);
    if (!file || info.samplerate < 1 || info.channels < 1 || info.frames < 0)
        return fail(unreadable());
    if (info.frames > mostDataBytes)
        return fail(systemError(EFBIG));
    return SoundFileReader(std::move(file), {static_cast<double>(info.samplerate), info.channels, encodingOf(info)},
                           info.frames);
}

SoundFileReader::SoundFileReader(SoundFileHandle file, SoundFileFormat format, qint64 frames)
    : m_file(std::move(file))
    , m_format(format)
    , m_frames(frames)
{}

Result<void> SoundFileReader::readFrames(qint64 first, std::span<float> interleaved)
{
    const qint64 channels = m_format.channels;
    const qint64 count = std::ssize(interleaved) / channels;
    if (first >= m_frames || first <= -count) {
        std::ranges::fill(interleaved, 0.0F);
        return {};
    }
    const qint64 from = std::max<qint64>(first, 0);
    const qint64 to = std::min(first + count, m_frames);
    if (from != m_position && sf_seek(m_file.get(), from, SEEK_SET) != from)
        return fail(unreadable());

    float* const start = interleaved.data() + (from - first) * channels;
    const qint64 got = sf_readf_float(m_file.get(), start, to - from);
    m_position = from + got;
    if (sf_error(m_file.get()) != SF_ERR_NO_ERROR)
        return fail(unreadable());
    std::fill(interleaved.data(), start, 0.0F);
    std::fill(start + got * channels, interleaved.data() + interleaved.size(), 0.0F);
    return {};
}

Result<void> SoundFileReader::read(qint64 first, std::span<float> samples)
{
    const qint64 channels = m_format.channels;
    if (channels == 1 || first >= m_frames)
        return readFrames(first, samples);

    std::vector<float> block;
    for (qint64 done = 0; done < std::ssize(samples);) {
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
    if (m_frames > blockFrames && (!read(m_frames - blockFrames, {&last, 1}) || m_position <= m_frames - blockFrames))
        return fail(unreadable());
    if (m_frames > WavWriter::mostFrames({}))
        return fail(systemError(EFBIG));
    std::vector<float> samples(m_frames);
    return read(0, samples).map([&] { return std::move(samples); });
}

qint64 WavWriter::mostFrames(const SoundFileFormat& format)
{
    return mostDataBytes / (layoutOf(format.encoding).bits / 8) / std::max(format.channels, 1);
}

Result<WavWriter> WavWriter::create(const OwnFolders& own, const QString& target, const SoundFileFormat& format,
                                    qint64 expectedFrames)
{
    if (expectedFrames > mostFrames(format))
        return fail(tooLong());
    SF_INFO info = {};
    info.samplerate = rounded<int>(format.sampleRate);
    info.channels = format.channels;
    info.format = SF_FORMAT_WAV | layoutOf(format.encoding).subtype;
    if (info.samplerate < 1 || sf_format_check(&info) == SF_FALSE)
        return fail("Dieses Tonformat lässt sich nicht als WAV-Datei speichern.");

    Result<PendingFile> pending = PendingFile::create(own, target);
    if (!pending)
        return fail(pending.error());
    SoundFileHandle file = openFile(pending->path(), SFM_WRITE, info);
    if (!file)
        return fail(writeError());
    return WavWriter(std::move(*pending), std::move(file), format);
}

WavWriter::WavWriter(PendingFile pending, SoundFileHandle file, SoundFileFormat format)
    : m_pending(std::move(pending))
    , m_file(std::move(file))
    , m_format(format)
{}

Result<void> WavWriter::append(std::span<const float> interleaved)
{
    m_frames += std::ssize(interleaved) / m_format.channels;
    if (m_frames > mostFrames(m_format))
        return fail(tooLong());
    while (!interleaved.empty()) {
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
    const qint64 written =
        m_format.encoding == Encoding::float32
            ? sf_write_float(m_file.get(), interleaved.data(), count)
            : sf_write_int(m_file.get(), quantized(interleaved, layoutOf(m_format.encoding).bits).data(), count);
    if (written != count)
        return fail(writeError());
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
    if (sf_close(m_file.release()) != 0)
        return fail(writeError());
    if (m_trailing.isEmpty())
        return {};
    return appendChunks(m_pending.path(), m_trailing);
}

namespace {

// The header of a plain WAV file of integer samples: "RIFF", its size, "WAVE", a format chunk of 16 bytes, and the
// header of the data chunk. It is what the library writes.
constexpr qint64 plainHeaderBytes = 44;
constexpr quint16 integerFormat = 1;
constexpr int draftBits = 24;

QByteArray littleEndian16(int value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(static_cast<quint16>(value), bytes.data());
    return bytes;
}

QByteArray plainHeader(const SoundFileFormat& format, qint64 dataBytes)
{
    const int rate = rounded<int>(format.sampleRate);
    const int frameBytes = draftBits / 8 * format.channels;
    return "RIFF" + littleEndian32(plainHeaderBytes - chunkHeaderBytes + dataBytes + dataBytes % 2) + "WAVE" + "fmt "
           + littleEndian32(16) + littleEndian16(integerFormat) + littleEndian16(format.channels) + littleEndian32(rate)
           + littleEndian32(static_cast<qint64>(rate) * frameBytes) + littleEndian16(frameBytes)
           + littleEndian16(draftBits) + "data" + littleEndian32(dataBytes);
}

/// The format and the size of the data chunk of a header that `plainHeader` made.
std::optional<std::pair<SoundFileFormat, qint64>> readPlainHeader(const QByteArray& header)
{
    const auto number16 = [&](qint64 at) { return qFromLittleEndian<quint16>(header.constData() + at); };
    const auto number32 = [&](qint64 at) { return qFromLittleEndian<quint32>(header.constData() + at); };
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
    const std::vector<int> values = quantized(samples, draftBits);
    QByteArray bytes(std::ssize(values) * 3, Qt::Uninitialized);
    char* out = bytes.data();
    for (const int value : values) {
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
    return unreadable();
}

Result<WavDraft> WavDraft::create(int folder, const QString& name, const SoundFileFormat& format)
{
    if (format.encoding != Encoding::pcm24 || format.channels < 1 || rounded<int>(format.sampleRate) < 1)
        return fail("Dieses Tonformat lässt sich nicht als WAV-Datei speichern.");
    const int descriptor =
        ::openat(folder, QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return fail(systemError(errno));
    ::flock(descriptor, LOCK_EX); // Until it is closed, nobody takes it for one that was left behind.
    WavDraft draft(descriptor, format, 0);
    errno = 0;
    if (!writeAt(descriptor, plainHeader(format, 0), 0))
        return fail(writeError());
    return draft;
}

Result<WavDraft> WavDraft::reopen(int folder, const QString& name)
{
    const int descriptor =
        ::openat(folder, QFile::encodeName(name).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return fail(systemError(errno));
    auto closer = qScopeGuard([&] { ::close(descriptor); });
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return fail(systemError(errno));
    if (!S_ISREG(status.st_mode))
        return fail(notADraft());
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return fail(errno == EWOULDBLOCK ? inUse() : systemError(errno));

    QByteArray header(plainHeaderBytes, Qt::Uninitialized);
    if (TEMP_FAILURE_RETRY(::pread(descriptor, header.data(), header.size(), 0)) != header.size())
        return fail(notADraft());
    const auto parsed = readPlainHeader(header);
    if (!parsed)
        return fail(notADraft());
    const auto& [format, dataBytes] = *parsed;
    const qint64 frameBytes = static_cast<qint64>(draftBits / 8) * format.channels;
    // A draft states its size only once it is finished; until then, what it holds is what was written.
    const qint64 frames = (dataBytes > 0 ? dataBytes : status.st_size - plainHeaderBytes) / frameBytes;
    closer.dismiss();
    return WavDraft(descriptor, format, frames);
}

WavDraft::WavDraft(int descriptor, SoundFileFormat format, qint64 frames)
    : m_descriptor(descriptor)
    , m_format(format)
    , m_frames(frames)
{}

qint64 WavDraft::frameBytes() const
{
    return static_cast<qint64>(draftBits / 8) * m_format.channels;
}

Result<void> WavDraft::write(qint64 first, std::span<const float> interleaved)
{
    const qint64 channels = m_format.channels;
    const qint64 count = std::ssize(interleaved) / channels;
    if (first < 0 || first + count > WavWriter::mostFrames(m_format))
        return fail(tooLong());
    for (qint64 done = 0; done < count;) {
        const qint64 block = std::min(blockFrames, count - done);
        errno = 0;
        if (!writeAt(m_descriptor.get(), packed24(interleaved.subspan(done * channels, block * channels)),
                     plainHeaderBytes + (first + done) * frameBytes()))
            return fail(writeError());
        done += block;
    }
    m_frames = std::max(m_frames, first + count);
    return {};
}

Result<void> WavDraft::resize(qint64 frames)
{
    if (frames < 0 || frames > WavWriter::mostFrames(m_format))
        return fail(tooLong());
    if (::ftruncate(m_descriptor.get(), plainHeaderBytes + frames * frameBytes()) != 0)
        return fail(systemError(errno));
    m_frames = frames;
    return {};
}

Result<void> WavDraft::sync()
{
    if (::fdatasync(m_descriptor.get()) != 0)
        return fail(systemError(errno));
    return {};
}

Result<void> WavDraft::finish(qint64 frames, const QList<std::pair<QByteArray, QByteArray>>& trailing)
{
    const qint64 dataBytes = frames * frameBytes();
    if (const Result<void> cut = resize(frames); !cut)
        return cut;
    // The library ends a data chunk of odd size with its zero.
    if (dataBytes % 2 != 0 && ::ftruncate(m_descriptor.get(), plainHeaderBytes + dataBytes + 1) != 0)
        return fail(systemError(errno));
    errno = 0;
    if (!writeAt(m_descriptor.get(), plainHeader(m_format, dataBytes), 0))
        return fail(writeError());
    if (!trailing.isEmpty()) {
        if (const Result<void> appended = appendChunks(m_descriptor.get(), trailing); !appended)
            return appended;
    }
    if (::fsync(m_descriptor.get()) != 0)
        return fail(systemError(errno));
    return {};
}

std::optional<QByteArray> readWavChunk(const QString& path, QByteArrayView id, qint64 mostBytes)
{
    QFile file(path);
    if (!file.open(QFile::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(riffHeaderBytes);
    if (header.size() != riffHeaderBytes || !header.startsWith("RIFF") || header.sliced(8) != "WAVE")
        return std::nullopt;
    for (qint64 at = riffHeaderBytes; at + chunkHeaderBytes <= file.size();) {
        if (!file.seek(at))
            return std::nullopt;
        const QByteArray chunk = file.read(chunkHeaderBytes);
        if (chunk.size() != chunkHeaderBytes)
            return std::nullopt;
        const qint64 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.first(4) == id) {
            if (size > mostBytes)
                return std::nullopt;
            QByteArray payload = file.read(size);
            return payload.size() == size ? std::optional(std::move(payload)) : std::nullopt;
        }
        at += chunkHeaderBytes + size + size % 2;
    }
    return std::nullopt;
}

Result<void> WavWriter::commit()
{
    return close().and_then([this] { return m_pending.commit(); });
}

Result<QString> WavWriter::commitUnderFreeName()
{
    return close().and_then([this] { return m_pending.commitUnderFreeName(); });
}

} // namespace velisto
