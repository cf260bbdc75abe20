/*
 * Keeps the takes sorted by start while they are added, removed and merged. `add` rebuilds the
 * list: `remnants` cuts the other takes down to what the new one leaves uncovered, then the new
 * one joins them and the list is sorted. `addRecorded` builds a take from a closed recording and
 * decides whether it replaces an old one before handing it to `add`. Cutting changes times, words
 * and text, but each part keeps the full list of pieces.
 */
#include "recording/TakeBook.h"

#include "recording/Take.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace velisto {

namespace {

/// A new recording replaces a take only if their starts lie closer than this.
constexpr double replacementReach = 1;

// The part keeps the take's id, pieces and status. Its text is rebuilt from the remaining words; a
// text without words is kept whole.
FreeTake trimmed(const FreeTake& take, double from, double to)
{
    FreeTake part = take;
    part.start = from;
    part.ende = to;
    part.woerter.removeIf([&](const TimedWord& word) { return !word.belongsTo(from, to); });
    if (!take.woerter.isEmpty())
        part.text = TakeBook::join(part.woerter);
    return part;
}

/// What is left of `take` beside `cover`: the whole, the parts before and after, or nothing.
QList<FreeTake> remnants(const FreeTake& take, const FreeTake& cover)
{
    // Takes that merely touch do not overlap, so neither is changed.
    if (take.start >= cover.ende || take.ende <= cover.start)
        return {take};

    QList<FreeTake> parts;
    // A take from 0 to 10 under a cover from 4 to 6 leaves 0 to 4 and 6 to 10. Under a cover from
    // 0.2 to 6 only 6 to 10 is left, as 0.2 seconds are below `shortestTake`.
    if (cover.start - take.start >= TakeBook::shortestTake)
        parts.append(trimmed(take, take.start, cover.start));
    if (take.ende - cover.ende >= TakeBook::shortestTake)
        parts.append(trimmed(take, cover.ende, take.ende));
    if (parts.size() == 2) {
        // Both parts were copied with the same id, but takes are looked up by id. The earlier part
        // keeps it.
        parts.last().id = QUuid::createUuid();
        if (take.woerter.isEmpty())
            parts.last().text.clear(); // A text without word times cannot be divided.
    }
    return parts;
}

/// A take file's name holds its time stamp, and a number if it was not the first in that second.
std::pair<QString, int> recordingTime(const AudioPiece& piece)
{
    static const QRegularExpression stamp(R"((\d{4}-\d{2}-\d{2} \d{2}-\d{2}-\d{2})(?: (\d+))?)");
    // The stamp runs from year to second in fixed width, so comparing it as text gives the order
    // in time. The number is compared as an integer, which puts 10 after 9; a name without one
    // counts as 0 and comes first.
    const QRegularExpressionMatch match = stamp.match(piece.datei);
    return {match.captured(1), match.captured(2).toInt()};
}

QList<AudioPiece> mergedPieces(QList<AudioPiece> pieces, const QList<AudioPiece>& more)
{
    for (const AudioPiece& piece : more) {
        // The two parts of a split take list the same pieces, so merging them again must not enter
        // a piece twice.
        if (!pieces.contains(piece))
            pieces.append(piece);
    }
    std::ranges::stable_sort(pieces, {}, recordingTime);
    return pieces;
}

// The result keeps the id and start of `first`, so `first` must be the earlier take.
FreeTake merged(const FreeTake& first, const FreeTake& second)
{
    FreeTake take = first;
    take.ende = std::max(first.ende, second.ende);
    take.teile = mergedPieces(first.teile, second.teile);
    take.text = (first.text.trimmed() + ' ' + second.text.trimmed()).trimmed();
    // Trimming rebuilds a text from its words, which would lose the typed half.
    take.woerter = first.hasTypedText() || second.hasTypedText() ? QList<TimedWord>() : first.woerter + second.woerter;
    // The merged take is `fertig` only if both were; otherwise the first status that is not
    // `fertig` stays.
    if (first.status == FreeTake::Status::fertig)
        take.status = second.status;
    return take;
}

} // namespace

qsizetype TakeBook::indexOf(const std::optional<QUuid>& id) const
{
    // An empty `id` equals no take's id, so the search finds nothing.
    const auto found = std::ranges::find_if(takes, [&](const FreeTake& take) { return take.id == id; });
    return found == takes.end() ? -1 : found - takes.begin();
}

const FreeTake* TakeBook::find(const std::optional<QUuid>& id) const
{
    const qsizetype index = indexOf(id);
    return index < 0 ? nullptr : &takes[index];
}

FreeTake* TakeBook::find(const std::optional<QUuid>& id)
{
    const qsizetype index = indexOf(id);
    return index < 0 ? nullptr : &takes[index];
}

const FreeTake* TakeBook::after(const QUuid& id) const
{
    const qsizetype index = indexOf(id);
    return index < 0 || index + 1 == takes.size() ? nullptr : &takes[index + 1];
}

const FreeTake* TakeBook::before(const QUuid& id) const
{
    const qsizetype index = indexOf(id);
    return index < 1 ? nullptr : &takes[index - 1];
}

void TakeBook::add(const FreeTake& take, const std::optional<QUuid>& replacing)
{
    QList<FreeTake> result;
    for (const FreeTake& other : std::as_const(takes)) {
        // The replaced take is left out whole, even where the new one does not cover it. Without
        // `replacing`, every take goes through `remnants`.
        if (other.id != replacing)
            result += remnants(other, take);
    }
    result.append(take);
    std::ranges::stable_sort(result, {}, &FreeTake::start);
    takes = std::move(result);
}

std::optional<TakeBook::Added> TakeBook::addRecorded(const Take& recording, const QString& file,
                                                     const std::optional<QUuid>& replacing)
{
    const double duration = recording.duration();
    // Written as a negation so that a duration that is not a number is refused as well.
    if (!(duration >= shortestTake))
        return std::nullopt;

    const FreeTake take{.start = recording.firstAudio,
                        .ende = recording.firstAudio + duration,
                        .teile = {{.datei = file, .filmStart = recording.firstAudio}}};
    const FreeTake* old = find(replacing);
    // The comparison must come before `add`, which rebuilds the list that `old` points into. With
    // the old take at 12.0, a recording from 12.4 replaces it; one from 15.0 only trims what it
    // overlaps.
    const bool replaced = old && std::abs(old->start - take.start) < replacementReach;
    add(take, replaced ? replacing : std::nullopt);
    return Added{take, replaced};
}

void TakeBook::remove(const QUuid& id)
{
    // The id is captured by value because the caller's reference may point into a take of this
    // list, which the removal moves or destroys.
    takes.removeIf([id](const FreeTake& take) { return take.id == id; });
}

bool TakeBook::mergeWithNext(const QUuid& id)
{
    if (!after(id))
        return false;
    // The index is found before anything changes, since `id` may refer to a take in the list.
    const qsizetype index = indexOf(id);
    takes[index] = merged(takes.at(index), takes.at(index + 1));
    takes.removeAt(index + 1);
    return true;
}

} // namespace velisto
