#include "fassung/VoiceMix.h"

#include "base/FileError.h"
#include "base/Numbers.h"
#include "fassung/RecordedTake.h"
#include "platform/audio/SoundFile.h"

#include <algorithm>

namespace velisto::Fassung {

namespace {

constexpr double crossfade = 0.02;
constexpr qint64 blockFrames = 65536;

/// Adds one piece to the blocks of the voice, which come in order. Its file is open only while it is heard.
class PieceMixer {
public:
    PieceMixer(VoicePiece piece, double rate)
        : m_piece(std::move(piece))
        , m_rate(rate)
        , m_first(m_piece.from > 0 ? saturated<qint64>(std::floor((m_piece.from - crossfade / 2) * rate)) : 0)
        , m_end(saturated<qint64>(std::ceil((m_piece.to + crossfade / 2) * rate)))
    {}

    /// `block` begins at the voice's frame `blockStart`. `source` is room to read into.
    Result<void> addTo(std::span<float> block, qint64 blockStart, std::vector<float>& source)
    {
        const qint64 first = std::max(m_first, blockStart);
        const qint64 end = std::min(m_end, blockStart + std::ssize(block));
        if (first >= end)
            return {};
        if (!m_file) {
            Result<SoundFileReader> file = SoundFileReader::open(m_piece.file);
            if (!file)
                return fail(errorInFile(m_piece.file, file.error()));
            m_file = std::move(*file);
        }
        // A file of a higher rate is read in more steps, so that no rate can ask for more than a block.
        const qint64 step = std::max<qint64>(saturated<qint64>(blockFrames * m_rate / m_file->sampleRate()), 1);
        for (qint64 frame = first; frame < end; frame += step) {
            const auto part = block.subspan(frame - blockStart, std::min(step, end - frame));
            if (const Result<void> added = add(part, frame, source); !added)
                return fail(errorInFile(m_piece.file, added.error()));
        }
        if (end == m_end)
            m_file.reset();
        return {};
    }

private:
    double timeOf(qint64 frame) const { return static_cast<double>(frame) / m_rate; }

    /// In frames of the file.
    double positionAt(double time) const { return (time - m_piece.fileStart) * m_file->sampleRate(); }

    float gainAt(double time) const
    {
        const double sinceStart = time - (m_piece.from - crossfade / 2);
        const double untilEnd = m_piece.to + crossfade / 2 - time;
        const double in = m_piece.from > 0 && sinceStart < crossfade ? std::max(sinceStart, 0.0) / crossfade : 1;
        const double out = untilEnd < crossfade ? std::max(untilEnd, 0.0) / crossfade : 1;
        return static_cast<float>(in * out);
    }

    Result<void> add(std::span<float> part, qint64 partStart, std::vector<float>& source)
    {
        const auto frames = static_cast<double>(m_file->frames());
        const auto frameAt = [&](qint64 frame) {
            return saturated<qint64>(clamped(positionAt(timeOf(frame)), 0, frames - 1));
        };
        const qint64 first = frameAt(partStart);
        const qint64 last = std::clamp(frameAt(partStart + std::ssize(part) - 1) + 1, first, m_file->frames());
        source.resize(last - first + 1);
        if (const Result<void> read = m_file->read(first, source); !read)
            return read;
        if (last == m_file->frames() && last > first) // The file's last sample has no neighbour to glide to.
            source.back() = source[source.size() - 2];

        for (qint64 i = 0; i < std::ssize(part); ++i) {
            const double time = timeOf(partStart + i);
            const double position = positionAt(time);
            const float gain = gainAt(time);
            if (!(position >= 0 && position < frames && gain > 0))
                continue;
            const auto whole = static_cast<qint64>(position);
            const auto fraction = static_cast<float>(position - static_cast<double>(whole));
            const float here = source[whole - first];
            part[i] += (here + (source[whole - first + 1] - here) * fraction) * gain;
        }
        return {};
    }

    VoicePiece m_piece;
    double m_rate;
    qint64 m_first; ///< The frames of the voice that the piece touches.
    qint64 m_end;
    std::optional<SoundFileReader> m_file;
};

} // namespace

Result<void> mix(const QList<VoicePiece>& pieces, double length, const QString& target, const std::stop_token& stop)
{
    const Result<double> rate = SoundFileReader::open(pieces.first().file).map(&SoundFileReader::sampleRate);
    if (!rate)
        return fail(errorInFile(pieces.first().file, rate.error()));
    if (Result<void> usable = RecordedTake::checkRate(*rate); !usable)
        return fail(errorInFile(pieces.first().file, usable.error()));
    std::vector<PieceMixer> mixers;
    for (const VoicePiece& piece : pieces) {
        mixers.emplace_back(piece, *rate);
        length = std::max(piece.to, length);
    }
    const qint64 frames = rounded<qint64>(length * *rate);
    Result<WavWriter> writer = WavWriter::create(OwnFolders{}, target, {.sampleRate = *rate}, frames);
    if (!writer)
        return fail(writer.error());

    std::vector<float> block;
    std::vector<float> source;
    for (qint64 first = 0; first < frames; first += blockFrames) {
        if (stop.stop_requested())
            return fail(Error::cancelled());
        block.assign(std::min(blockFrames, frames - first), 0);
        for (PieceMixer& mixer : mixers) {
            if (const Result<void> added = mixer.addTo(block, first, source); !added)
                return added;
        }
        if (const Result<void> written = writer->append(block); !written)
            return written;
    }
    return writer->commit();
}

} // namespace velisto::Fassung
