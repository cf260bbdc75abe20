#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <span>
#include <utility>
#include <vector>

// The layout of a RIFF WAV file, for the writers that put bytes into one themselves. A RIFF file is a header of 12
// bytes ("RIFF", the size of what follows, "WAVE") and then chunks: four characters, a size, the payload, and a zero
// after a payload of odd size.
namespace velisto::Riff {

/// A WAV file states its size in 32 bits, and its header needs some of that room.
constexpr qint64 mostDataBytes = (1LL << 32) - 16384;
constexpr qint64 riffHeaderBytes = 12;
constexpr qint64 chunkHeaderBytes = 8;
constexpr qint64 largestRiffSize = 0xFFFFFFFFLL;

/// Chunks of this program's own: four characters and the payload.
using Chunks = QList<std::pair<QByteArray, QByteArray>>;

Error unreadable();
Error tooLong();
/// The cause of a failed write, which the sound library too leaves in `errno`.
Error writeError();

QByteArray littleEndian16(int value);
QByteArray littleEndian32(qint64 value);

/// Puts the chunks after the last one and corrects the size in the header. Chunks that would make the file too long for
/// its header are left out; where they cannot be written, the file is left as it was and the call fails.
Result<void> appendChunks(int descriptor, const Chunks& chunks);
Result<void> appendChunks(const QString& path, const Chunks& chunks);

/// Rounded to `bits` and aligned to the top of an integer, the inverse of reading: a sample survives any number of
/// round trips.
std::vector<int> quantized(std::span<const float> samples, int bits);

} // namespace velisto::Riff

namespace velisto {

/// The payload of the first chunk with the four characters `id` in a RIFF WAV file; none when the file is no such
/// file, has no such chunk, or the chunk is larger than `mostBytes` or cut short.
std::optional<QByteArray> readWavChunk(const QString& path, QByteArrayView id, qint64 mostBytes);

} // namespace velisto
