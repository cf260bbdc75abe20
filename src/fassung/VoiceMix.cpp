/*
 * Mixes pieces of sound files into one voice and finds out which frames differ between two lists
 * of pieces. For mixing, mix and mixSpan build one PieceMixer per piece and send blocks of at most
 * 65536 frames through addAll, where the mixers add their shares onto zeros. The blocks ascend, so
 * a mixer can open its file at its first frame and close it after its last. For comparing,
 * changedFrames reads no sound: it steps two Hearing timelines side by side through their joint
 * bounds. Both ways take a piece's outer frames from firstFrameOf and endFrameOf, so what is
 * compared covers what is mixed.
 */
#include "fassung/VoiceMix.h"

#include "base/FileError.h"
#include "base/Numbers.h"
#include "fassung/RecordedTake.h"
#include "platform/audio/SoundFile.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>

namespace velisto::Fassung {

namespace {

// In seconds. Half of it lies on each side of a cut: a cut at 2 s fades from 1.99 s to 2.01 s.
constexpr double crossfade = 0.02;
constexpr qint64 blockFrames = 65536;

/// The frames that a piece touches, its fades included.
qint64 firstFrameOf(const VoicePiece& piece, double rate)
{
    // A piece that starts with the voice has no fade in. A start below 10 ms gives a negative
    // frame, which addTo and Hearing::add clip.
    return piece.from > 0 ? saturated<qint64>(std::floor((piece.from - crossfade / 2) * rate)) : 0;
}

qint64 endFrameOf(const VoicePiece& piece, double rate)
{
    // One past the last frame. At 48000 Hz a cut at 2 s ends one piece near frame 96480 and begins
    // the next near 95520, so both are heard for about 960 frames.
    return saturated<qint64>(std::ceil((piece.to + crossfade / 2) * rate));
}

/// Adds one piece to the blocks of the voice, which come in order. Its file is open only while it is heard.
/// What it adds to a frame does not depend on the blocks: any span of the voice can be mixed on its own.
class PieceMixer {
public:
    PieceMixer(VoicePiece piece, double rate)
        : m_piece(std::move(piece))
        , m_rate(rate)
        , m_first(firstFrameOf(m_piece, rate))
        , m_end(endFrameOf(m_piece, rate))
    {}

    /// `block` begins at the voice's frame `blockStart`. `source` is room to read into.
    Result<void> addTo(std::span<float> block, qint64 blockStart, std::vector<float>& source)
    {
        // Only the frames that block and piece share are mixed. Without any, the file is not even
        // opened.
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
        // With a voice at 48000 Hz and a file at 96000 Hz a step is 32768 frames of the voice, for
        // which about 65536 frames of the file are read.
        for (qint64 frame = first; frame < end; frame += step) {
            const auto part = block.subspan(frame - blockStart, std::min(step, end - frame));
            if (const Result<void> added = add(part, frame, source); !added)
                return fail(errorInFile(m_piece.file, added.error()));
        }
        // The piece's last frame was in this block, so no later one needs the file.
        if (end == m_end)
            m_file.reset();
        return {};
    }

private:
    double timeOf(qint64 frame) const { return static_cast<double>(frame) / m_rate; }

    /// In frames of the file.
    double positionAt(double time) const { return (time - m_piece.fileStart) * m_file->sampleRate(); }

    // Linear in time, so the two gains at a cut add up to 1. For a cut at 2 s, at 2.005 s the
    // outgoing piece has 0.005 / 0.02 = 0.25 and the incoming one 0.015 / 0.02 = 0.75. In a piece
    // shorter than its fades both factors apply at once.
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
            // Clamped so that the read starts inside the file even where the piece reaches beyond
            // it. The loop below leaves out the frames that have no sound there.
            return saturated<qint64>(clamped(positionAt(timeOf(frame)), 0, frames - 1));
        };
        const qint64 first = frameAt(partStart);
        // One frame more than the last position needs, as the right neighbour for gliding. In a
        // file of 1000 frames `last` can become 1000, one past the end; that slot is then filled
        // with a copy of frame 999.
        const qint64 last = std::clamp(frameAt(partStart + std::ssize(part) - 1) + 1, first, m_file->frames());
        source.resize(last - first + 1);
        if (const Result<void> read = m_file->read(first, source); !read)
            return read;
        if (last == m_file->frames() && last > first) // The file's last sample has no neighbour to glide to.
            source.back() = source[source.size() - 2];

        // Each time comes from the frame's number in the voice, not from a running sum, so it is
        // the same wherever the part begins.
        for (qint64 i = 0; i < std::ssize(part); ++i) {
            const double time = timeOf(partStart + i);
            const double position = positionAt(time);
            const float gain = gainAt(time);
            // Must come before the cast, which would turn a position of -0.5 into frame 0. Written
            // as a negation so that NaN is skipped too.
            if (!(position >= 0 && position < frames && gain > 0))
                continue;
            const auto whole = static_cast<qint64>(position);
            const auto fraction = static_cast<float>(position - static_cast<double>(whole));
            const float here = source[whole - first];
            // Added, not assigned, because another piece may already be in this frame. Position
            // 10.25 takes three quarters of sample 10 and one quarter of sample 11.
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

/// Adds the pieces to the frames of `block`, which begins at `blockStart`. Blocks come in order.
Result<void> addAll(std::vector<PieceMixer>& mixers, std::span<float> block, qint64 blockStart,
                    std::vector<float>& source)
{
    // The mixers can share `source`, since each read resizes and refills it.
    for (PieceMixer& mixer : mixers) {
        if (const Result<void> added = mixer.addTo(block, blockStart, source); !added)
            return added;
    }
    return {};
}

std::vector<PieceMixer> mixersOf(const QList<VoicePiece>& pieces, double rate)
{
    std::vector<PieceMixer> mixers;
    for (const VoicePiece& piece : pieces)
        mixers.emplace_back(piece, rate);
    return mixers;
}

/// What is heard of one file in a stretch of frames: all of it, or a fade that begins and ends where it does.
struct Heard {
    QString file;
    double fileStart = 0;
    // Absent at full level. An infinite side stands for a fade that does not matter here, so
    // moving only a piece's end leaves its fade in equal.
    std::optional<std::pair<double, double>> fade;

    bool operator==(const Heard&) const = default;
};

/// The pieces heard in each frame, taken in order.
class Hearing {
public:
    Hearing(const QList<VoicePiece>& pieces, double rate)
    {
        for (qsizetype index = 0; index < pieces.size(); ++index) {
            const VoicePiece& piece = pieces[index];
            const qint64 first = firstFrameOf(piece, rate);
            const qint64 end = endFrameOf(piece, rate);
            // A frame well inside both fades is heard at full level. One frame to spare keeps rounding out.
            const qint64 fullFrom =
                piece.from > 0 ? saturated<qint64>(std::ceil((piece.from + crossfade / 2) * rate)) + 1 : first;
            const qint64 fullTo = saturated<qint64>(std::floor((piece.to - crossfade / 2) * rate)) - 1;
            // Only where the two fades meet does one depend on the other.
            constexpr double none = std::numeric_limits<double>::infinity();
            // False for pieces of little more than 20 ms or less, which have no part at full
            // level. They are one stretch that depends on both ends.
            if (fullFrom < fullTo) {
                add(index, first, fullFrom, {piece.file, piece.fileStart, std::pair(piece.from, none)});
                add(index, fullFrom, fullTo, {piece.file, piece.fileStart});
                add(index, fullTo, end, {piece.file, piece.fileStart, std::pair(-none, piece.to)});
            } else {
                add(index, first, end, {piece.file, piece.fileStart, std::pair(piece.from, piece.to)});
            }
        }
        // Events of the same frame may come in any order; `at` copes with that.
        std::ranges::sort(m_events, {}, &Event::frame);
    }

    void addBoundsTo(std::vector<qint64>& bounds) const
    {
        for (const Event& event : m_events)
            bounds.push_back(event.frame);
    }

    /// What is heard from `frame` on, up to the next bound.
    std::vector<const Heard*> at(qint64 frame)
    {
        // m_next only moves forward, so the frames asked for must ascend. The pointers returned
        // last as long as this object.
        for (; m_next < m_events.size() && m_events[m_next].frame <= frame; ++m_next) {
            const Event& event = m_events[m_next];
            // Where one stretch of a piece ends, its next begins in the same frame. If the
            // beginning is taken first, it replaces the old stretch, and the end, which names the
            // old one, must not erase the new.
            if (event.heard)
                m_heard[event.piece] = event.heard;
            else if (const auto found = m_heard.find(event.piece);
                     found != m_heard.end() && found->second == event.ends)
                m_heard.erase(found);
        }
        std::vector<const Heard*> heard;
        for (const auto& [piece, what] : m_heard)
            heard.push_back(what);
        return heard;
    }

private:
    struct Event {
        qint64 frame = 0;
        qsizetype piece = 0;
        const Heard* heard = nullptr; ///< Begins here; null where `ends` ends.
        const Heard* ends = nullptr;
    };

    void add(qsizetype piece, qint64 first, qint64 end, const Heard& heard)
    {
        // Frames before the voice do not exist. Empty stretches, such as the fade in of a piece
        // that starts at 0, leave no events.
        first = std::max<qint64>(first, 0);
        if (first >= end)
            return;
        const Heard* const kept = &m_kept.emplace_back(heard);
        m_events.push_back({first, piece, kept});
        m_events.push_back({end, piece, nullptr, kept});
    }

    // A deque, because its elements stay in place as it grows: events and m_heard point to them. A
    // copy of a Hearing would still point into the original.
    std::deque<Heard> m_kept;
    std::vector<Event> m_events;
    size_t m_next = 0;
    // Keyed by the piece's index, which gives the order of the pieces.
    std::map<qsizetype, const Heard*> m_heard;
};

// Compares by value and in order, so a piece whose index has shifted still counts as the same.
bool sameHearing(const std::vector<const Heard*>& before, const std::vector<const Heard*>& after,
                 const QSet<QString>& changed)
{
    const auto unchanged = [&](const Heard* heard) { return !changed.contains(heard->file); };
    return std::ranges::equal(before, after, [](const Heard* a, const Heard* b) { return *a == *b; })
           && std::ranges::all_of(before, unchanged) && std::ranges::all_of(after, unchanged);
}

} // namespace

Result<double> rateOf(const QList<VoicePiece>& pieces)
{
    // The list must not be empty, as first() needs an element.
    const Result<double> rate = SoundFileReader::open(pieces.first().file).map(&SoundFileReader::sampleRate);
    if (!rate)
        return fail(errorInFile(pieces.first().file, rate.error()));
    if (Result<void> usable = RecordedTake::checkRate(*rate); !usable)
        return fail(errorInFile(pieces.first().file, usable.error()));
    return rate;
}

qint64 framesOf(const QList<VoicePiece>& pieces, double length, double rate)
{
    // The voice grows beyond `length` if a piece ends later. The fade after the latest end is not
    // counted, so spans from changedFrames can reach past this number.
    for (const VoicePiece& piece : pieces)
        length = std::max(piece.to, length);
    return rounded<qint64>(length * rate);
}

Result<void> mix(const QList<VoicePiece>& pieces, double length, const OwnFolders& own, const QString& target,
                 const std::stop_token& stop)
{
    const Result<double> rate = rateOf(pieces);
    if (!rate)
        return fail(rate.error());
    std::vector<PieceMixer> mixers = mixersOf(pieces, *rate);
    const qint64 frames = framesOf(pieces, length, *rate);
    Result<WavWriter> writer = WavWriter::create(own, target, {.sampleRate = *rate}, frames);
    if (!writer)
        return fail(writer.error());

    std::vector<float> block;
    std::vector<float> source;
    // 150000 frames make blocks of 65536, 65536 and 18928.
    for (qint64 first = 0; first < frames; first += blockFrames) {
        if (stop.stop_requested())
            return fail(Error::cancelled());
        // Zeroed each time, since the mixers add to what is there. Frames without a piece stay
        // silent.
        block.assign(std::min(blockFrames, frames - first), 0);
        if (const Result<void> added = addAll(mixers, block, first, source); !added)
            return added;
        if (const Result<void> written = writer->append(block); !written)
            return written;
    }
    // Each return above leaves without this commit.
    return writer->commit();
}

Result<std::vector<float>> mixSpan(const QList<VoicePiece>& pieces, double rate, SampleSpan span,
                                   const std::stop_token& stop)
{
    std::vector<PieceMixer> mixers = mixersOf(pieces, rate);
    std::vector<float> samples(std::max<qint64>(span.to - span.from, 0), 0);
    std::vector<float> source;
    // The span 100000 to 200000 makes two blocks, the second from frame 165536 with 34464 frames.
    // An empty or reversed span gives no samples.
    for (qint64 first = span.from; first < span.to; first += blockFrames) {
        if (stop.stop_requested())
            return fail(Error::cancelled());
        const auto block = std::span(samples).subspan(first - span.from, std::min(blockFrames, span.to - first));
        if (const Result<void> added = addAll(mixers, block, first, source); !added)
            return fail(added.error());
    }
    return samples;
}

QList<SampleSpan> changedFrames(const QList<VoicePiece>& before, const QList<VoicePiece>& after,
                                const QSet<QString>& changed, double rate)
{
    Hearing old(before, rate);
    Hearing now(after, rate);
    std::vector<qint64> bounds;
    old.addBoundsTo(bounds);
    now.addBoundsTo(bounds);
    std::ranges::sort(bounds);
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    QList<SampleSpan> spans;
    // Between two neighbouring bounds nothing begins or ends on either side, so one look at the
    // first frame is enough. Written with i + 1 because size() - 1 would wrap round for no bounds.
    for (size_t i = 0; i + 1 < bounds.size(); ++i) {
        if (sameHearing(old.at(bounds[i]), now.at(bounds[i]), changed))
            continue;
        // Stretches that touch become one span. If a piece at 48000 Hz ends at 6 s instead of 5 s,
        // its old fade, the added part and the new fade make one span from about frame 239519 to
        // 288480.
        if (!spans.isEmpty() && spans.last().to == bounds[i])
            spans.last().to = bounds[i + 1];
        else
            spans.append({bounds[i], bounds[i + 1]});
    }
    return spans;
}

} // namespace velisto::Fassung
