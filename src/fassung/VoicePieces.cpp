#include "fassung/Fassung.h"

#include <algorithm>

namespace velisto::Fassung {

namespace {

constexpr double earlyEntry = 0.5; // Speech that begins this little before a section belongs to it.
constexpr double margin = 0.05;    // Between a cut and any speech.
constexpr double dyingAway = 0.5;  // Left to the incoming take's own last word, where there is room.
constexpr double sameTime = 0.001;

/// The silence in one take between its words for two neighbouring sections.
struct Pause {
    double from = 0;
    double to = 0;
};

/// In a take that holds both sections.
Pause pauseBetween(const QList<SpeechSpan>& runs, const Segment& previous, const Segment& next)
{
    const auto entry = std::ranges::lower_bound(runs, next.start - earlyEntry, {}, &SpeechSpan::start);
    return {entry == runs.begin() ? previous.start : std::prev(entry)->end,
            entry == runs.end() ? next.ende : entry->start};
}

/// Speech that begins where the next section begins belongs to it, even in a take that breaks off there: what it says
/// is the next section's, which has a take of its own. Nor does the take go on after its end.
Pause pauseOfOutgoing(const RecordedTake& take, const QList<SpeechSpan>& runs, const Segment& previous,
                      const Segment& next)
{
    const Pause pause = pauseBetween(runs, previous, next);
    return {std::max(pause.from, previous.start), std::min(pause.to, take.duration)};
}

Pause pauseOfIncoming(const RecordedTake& take, const QList<SpeechSpan>& runs, const Segment& previous,
                      const Segment& next)
{
    if (covers(take, previous))
        return pauseBetween(runs, previous, next);
    const auto entry = std::ranges::upper_bound(runs, previous.start, {}, &SpeechSpan::end);
    return {previous.start, entry == runs.end() ? next.ende : entry->start};
}

/// As near to `wanted` as the pauses allow: where both takes are silent, else between the two voices that are heard,
/// else just before the incoming one.
double cutWithin(Pause outgoing, Pause incoming, double wanted)
{
    const double latest = std::min(outgoing.to, incoming.to) - margin;
    for (const double rest : {dyingAway, margin}) {
        const double earliest = std::max(outgoing.from + margin, incoming.from + rest);
        if (earliest <= latest)
            return std::clamp(wanted, earliest, latest);
    }
    return std::min(std::max(wanted, outgoing.from + margin), incoming.to - margin);
}

/// The takes with their speech runs, each found once: a take of a feature has tens of thousands of windows.
class Takes {
public:
    explicit Takes(const QList<RecordedTake>& takes)
        : m_takes(takes)
        , m_runs(takes.size())
    {}

    const RecordedTake& operator[](qsizetype index) const { return m_takes[index]; }

    const QList<SpeechSpan>& runsOf(qsizetype index)
    {
        if (!m_runs[index])
            m_runs[index] = m_takes[index].speechRuns();
        return *m_runs[index];
    }

private:
    const QList<RecordedTake>& m_takes;
    std::vector<std::optional<QList<SpeechSpan>>> m_runs;
};

double cutBefore(qsizetype index, const Script& sections, Takes& takes, const Picks& picks)
{
    if (index == 0)
        return 0;
    const Segment& previous = sections[index - 1];
    const Segment& next = sections[index];
    const double middle = (previous.ende + next.start) / 2;
    const std::optional<qsizetype> from = picks.value(index - 1);
    const std::optional<qsizetype> to = picks.value(index);
    if (!from || !to || from == to || takes[*from].active.isEmpty() || takes[*to].active.isEmpty())
        return middle;
    const Pause outgoing = pauseOfOutgoing(takes[*from], takes.runsOf(*from), previous, next);
    const double cut = cutWithin(outgoing, pauseOfIncoming(takes[*to], takes.runsOf(*to), previous, next), middle);
    // Where the outgoing take has ended, the incoming one speaks: a take is never followed by nothing.
    return std::min({std::max(cut, previous.start), next.ende, std::max(takes[*from].duration, previous.start)});
}

} // namespace

QList<VoicePiece> pieces(const Script& sections, const QList<RecordedTake>& recorded, const Picks& picks)
{
    Takes takes(recorded);
    QList<VoicePiece> result;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const std::optional<qsizetype> pick = picks.value(i);
        if (!pick)
            continue;
        const RecordedTake& take = takes[*pick];
        const bool isLast = i + 1 == sections.size();
        const double from = cutBefore(i, sections, takes, picks);
        const double to = isLast ? take.duration : std::min(cutBefore(i + 1, sections, takes, picks), take.duration);
        if (!(to > from))
            continue;
        if (!result.isEmpty() && result.last().file == take.file && std::abs(result.last().to - from) < sameTime)
            result.last().to = to;
        else
            result.append({.file = take.file, .from = from, .to = to});
    }
    return result;
}

Result<QList<VoicePiece>> pieces(const TakeBook& book, const FreeStore& store)
{
    QList<VoicePiece> result;
    for (const FreeTake& take : book.takes) {
        QList<double> durations;
        for (const AudioPiece& piece : take.teile) {
            const Result<double> duration = piece.filmStart < take.ende ? store.duration(piece.datei) : 0;
            if (!duration)
                return fail(duration.error());
            durations.append(*duration);
        }
        for (const FreeTake::Span& span : take.audibleSpans(durations)) {
            const AudioPiece& piece = take.teile[span.piece];
            result.append({*store.pathOf(piece.datei), piece.filmStart, span.from, span.to});
        }
    }
    return result;
}

} // namespace velisto::Fassung
