/*
 * Supplies the WAV writers with little-endian numbers, integer samples and a way to add chunks
 * behind the sound, and finds a chunk again by its four characters. Chunks are joined into one
 * block of bytes in memory, written at the end of the file, and only then counted in the header.
 * Reading goes from chunk to chunk by the stated sizes and loads no payload but the wanted one.
 */
#include "platform/audio/Riff.h"

#include "base/Files.h"
#include "base/OpenFolder.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velisto::Riff {

Error unreadable()
{
    return {"Die Datei ist keine lesbare Tondatei."};
}

Error tooLong()
{
    return {"Der Ton ist zu lang für eine WAV-Datei."};
}

// Callers set `errno` to 0 before the write, so a cause found here belongs to that write; 0 means
// that none was given and becomes EIO.
Error writeError()
{
    return systemError(errno != 0 ? errno : EIO);
}

QByteArray littleEndian16(int value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(static_cast<quint16>(value), bytes.data());
    return bytes;
}

QByteArray littleEndian32(qint64 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(static_cast<quint32>(value), bytes.data());
    return bytes;
}

Result<void> appendChunks(int descriptor, const Chunks& chunks)
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return fail(systemError(errno));

    QByteArray tail(status.st_size % 2, '\0'); // The chunk before may end without its zero.
    for (const auto& [id, payload] : chunks) {
        tail += id + littleEndian32(payload.size()) + payload;
        tail.append(payload.size() % 2, '\0');
    }
    // The size leaves out "RIFF" and the size field itself. A file of 50 bytes that gains a
    // payload of 3 grows by 8 + 3 + 1 = 12, and the header then says 54.
    const qint64 riffSize = status.st_size + tail.size() - chunkHeaderBytes;
    if (riffSize > largestRiffSize)
        return {};
    if (const Result<void> written = writeAt(descriptor, status.st_size, tail); !written) {
        // The sound stays whole, as in a file from before they were written, and the writer hears why they are not
        // there.
        (void)::ftruncate(descriptor, status.st_size);
        return written;
    }
    // Comes after the tail, so that the header does not count bytes that failed to arrive.
    return writeAt(descriptor, 4, littleEndian32(riffSize));
}

Result<void> appendChunks(const QString& path, const Chunks& chunks)
{
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
    if (!file.isOpen())
        return fail(systemError(errno));
    return appendChunks(file.get(), chunks);
}

std::vector<int> quantized(std::span<const float> samples, int bits)
{
    const double fullScale = std::ldexp(1, bits - 1);
    std::vector<int> result(samples.size());
    std::ranges::transform(samples, result.begin(), [=](float sample) {
        // The positive end is one step short: at 16 bits, 1.0 gives 32767 and -1.0 gives -32768.
        // NaN has to go first, since neither the clamp nor the cast could handle it.
        const double value = std::isnan(sample) ? 0 : std::clamp(sample * fullScale, -fullScale, fullScale - 1);
        // The cast cuts towards zero, so adding half a step away from zero rounds. At 16 bits, 0.5
        // becomes 16384 and, shifted by 16, 0x40000000.
        return static_cast<int>(value + std::copysign(0.5, value)) << (32 - bits);
    });
    return result;
}

} // namespace velisto::Riff

namespace velisto {

std::optional<QByteArray> readWavChunk(const QString& path, QByteArrayView id, qint64 mostBytes)
{
    QFile file(path);
    if (!file.open(QFile::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(Riff::riffHeaderBytes);
    if (header.size() != Riff::riffHeaderBytes || !header.startsWith("RIFF") || header.sliced(8) != "WAVE")
        return std::nullopt;
    for (qint64 at = Riff::riffHeaderBytes; at + Riff::chunkHeaderBytes <= file.size();) {
        if (!file.seek(at))
            return std::nullopt;
        const QByteArray chunk = file.read(Riff::chunkHeaderBytes);
        if (chunk.size() != Riff::chunkHeaderBytes)
            return std::nullopt;
        const qint64 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.first(4) == id) {
            // Tested before the read, so a false size cannot claim memory.
            if (size > mostBytes)
                return std::nullopt;
            QByteArray payload = file.read(size);
            return payload.size() == size ? std::optional(std::move(payload)) : std::nullopt;
        }
        // A chunk at 12 with a payload of 5 bytes puts the next one at 12 + 8 + 5 + 1 = 26.
        at += Riff::chunkHeaderBytes + size + size % 2;
    }
    return std::nullopt;
}

} // namespace velisto
