/*
 * Works out which piece of a take is heard when, and renders takes into sample buffers. `clip`
 * starts from silence and lays the pieces over it in list order, so the later one wins; `track`
 * does the same with the clips of all takes. `audibleSpans` applies that precedence to times
 * alone, given the length of each piece.
 */
#include "recording/TakeBook.h"

#include "base/Numbers.h"

#include <algorithm>

namespace velisto {

namespace {

/// Over six hours at 48 kHz. Only a damaged book asks for more.
constexpr qint64 mostSamples = qint64{1} << 30;

/// Far enough from the limits of the type that positions can be added and subtracted.
qint64 samplePosition(double seconds, double sampleRate)
{
    constexpr double farthest = 1e18;
    return rounded<qint64>(clamped(seconds * sampleRate, -farthest, farthest));
}

Result<std::vector<float>> silence(double seconds, double sampleRate)
{
    // A take whose end lies before its start yields an empty buffer, not a negative count. The
    // upper limit is checked before any memory is requested.
    const qint64 count = std::max<qint64>(samplePosition(seconds, sampleRate), 0);
    if (count > mostSamples)
        return fail("Die Zeitangaben eines Takes sind zu groß.");
    return std::vector<float>(static_cast<size_t>(count));
}

/// Writes `source` over `target` from `offset` on, leaving out what falls outside.
void overwrite(std::vector<float>& target, qint64 offset, std::span<const float> source)
{
    // The offset is negative when a piece begins before the take. With offset -100, 300 source
    // samples and a target of 150, source samples 100 to 249 fill the whole target.
    const qint64 first = std::max<qint64>(offset, 0);
    const qint64 end = std::min<qint64>(std::ssize(target), offset + std::ssize(source));
    if (first < end)
        std::copy_n(source.begin() + (first - offset), end - first, target.begin() + first);
}

} // namespace

// `durations` needs an entry for each piece, in the order of `teile`.
QList<FreeTake::Span> FreeTake::audibleSpans(const QList<double>& durations) const
{
    QList<Span> spans;
    for (qsizetype piece = 0; piece < teile.size(); ++piece) {
        const double filmStart = teile[piece].filmStart;
        const Span newer{piece, std::max(start, filmStart), std::min(ende, filmStart + durations.at(piece))};
        // Skips pieces that lie wholly outside the take, for instance after trimming.
        if (!(newer.from < newer.to))
            continue;
        // The list restarts with the newer span, and the older ones return only where they stick
        // out. An older span from 0 to 10 and a newer one from 4 to 6 give 4 to 6, 0 to 4 and 6 to
        // 10, hence the sort at the end.
        for (const Span& older : std::exchange(spans, {newer})) {
            if (older.from < newer.from)
                spans.append({older.piece, older.from, std::min(older.to, newer.from)});
            if (older.to > newer.to)
                spans.append({older.piece, std::max(older.from, newer.to), older.to});
        }
    }
    std::ranges::sort(spans, {}, &Span::from);
    return spans;
}

Result<std::vector<float>> TakeBook::clip(const FreeTake& take, double sampleRate, const Loader& load)
{
    Result<std::vector<float>> result = silence(take.ende - take.start, sampleRate);
    if (!result)
        return result;
    const qint64 first = samplePosition(take.start, sampleRate);
    for (const AudioPiece& piece : take.teile) {
        const Result<std::span<const float>> samples = load(piece.datei);
        if (!samples)
            return fail(samples.error());
        // The samples are copied before the next `load`, which may invalidate them.
        overwrite(*result, samplePosition(piece.filmStart, sampleRate) - first, *samples);
    }
    return result;
}

Result<std::vector<float>> TakeBook::track(double sampleRate, const Loader& load) const
{
    // The order is by start, so an earlier take may end last; the maximum is searched over all.
    const double end = takes.isEmpty() ? 0 : std::ranges::max_element(takes, {}, &FreeTake::ende)->ende;
    Result<std::vector<float>> result = silence(end, sampleRate);
    if (!result)
        return result;
    for (const FreeTake& take : takes) {
        const Result<std::vector<float>> samples = clip(take, sampleRate, load);
        if (!samples)
            return fail(samples.error());
        // Start and length are rounded separately and may together pass the rounded end by a
        // sample, which `overwrite` drops.
        overwrite(*result, samplePosition(take.start, sampleRate), *samples);
    }
    return result;
}

} // namespace velisto
