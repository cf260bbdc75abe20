/*
 * Writes the lines of a take's draft record and reads back the last one. `encoded` ends each line
 * with a break, and `lastLine` takes that break as the sign that a line is complete. It hands the
 * line to `decodedLine`, which accepts it whole or not at all: one field that does not fit refuses
 * the line.
 */
#include "recording/DraftRecord.h"

#include "base/Json.h"
#include "base/OpenFolder.h"
#include "base/Paths.h"
#include "core/FilmTime.h"
#include "platform/audio/SoundFile.h"
#include "recording/AudioFiles.h"
#include "recording/TakeRecord.h"

#include <QJsonArray>
#include <QJsonObject>

namespace velisto::TakeFile {

namespace {

constexpr auto nameKey = "name";
constexpr auto firstAudioKey = "ersterTon";
constexpr auto spokenAgainKey = "wiederholt";
constexpr auto keyKey = "abschnitt";
constexpr auto startKey = "start";
constexpr auto endKey = "ende";
/// Thousands of jumps and of sections spoken again; a longer line is none of ours.
constexpr qint64 longestLine = 2 << 20;

QJsonArray listOf(const SpokenAgain& sections)
{
    QJsonArray list;
    for (const auto& [key, section] : sections)
        list.append(QJsonObject{{keyKey, key}, {startKey, section.start}, {endKey, section.ende}});
    return list;
}

std::optional<SpokenAgain> spokenAgainIn(const QJsonValue& value)
{
    if (value.isUndefined()) // A record from before the sections spoken again were kept.
        return SpokenAgain{};
    if (!value.isArray())
        return std::nullopt;
    SpokenAgain sections;
    for (const QJsonValue& item : value.toArray()) {
        const QJsonValue key = item[keyKey];
        const QJsonValue start = item[startKey];
        const QJsonValue end = item[endKey];
        // One bad section refuses the whole list, and with it the line, instead of dropping a
        // reading unnoticed.
        if (!key.isString() || !start.isDouble() || !end.isDouble() || !isFilmTime(start.toDouble())
            || !isFilmTime(end.toDouble()))
            return std::nullopt;
        Segment section;
        section.start = start.toDouble();
        section.ende = end.toDouble();
        sections.append({key.toString(), section});
    }
    return sections;
}

std::optional<DraftLine> decodedLine(const QByteArray& bytes)
{
    const QJsonValue entry = parseJson(bytes);
    const QString name = entry[nameKey].toString();
    const QJsonValue firstAudio = entry[firstAudioKey];
    std::optional<QList<SampleSpan>> spans = decoded(entry[spansKey], WavWriter::mostFrames({}));
    std::optional<SpokenAgain> spokenAgain = spokenAgainIn(entry[spokenAgainKey]);
    if (!AudioFiles::isTakeName(name) || !isPlainFileName(name + ".wav") || !firstAudio.isDouble()
        || !isFilmTime(firstAudio.toDouble()) || !spans || !spokenAgain)
        return std::nullopt;
    return DraftLine{name, firstAudio.toDouble(), std::move(*spans), std::move(*spokenAgain)};
}

} // namespace

QByteArray DraftLine::encoded() const
{
    QJsonObject line{{nameKey, name}, {firstAudioKey, firstAudio}, {spansKey, TakeFile::listOf(recorded)}};
    // The key is left out when there is nothing to list; `spokenAgainIn` reads a missing key as an
    // empty list.
    if (!spokenAgain.isEmpty())
        line[spokenAgainKey] = listOf(spokenAgain);
    return compactJson(line) + '\n';
}

LastLine lastLine(int file)
{
    // The line itself, the break that ends it and the one before it.
    const Result<std::pair<QByteArray, qint64>> end = readEnd(file, longestLine + 2);
    if (!end)
        return {LastLine::Kind::damaged, {}};
    const auto& [bytes, from] = *end;
    const qsizetype last = bytes.lastIndexOf('\n'); // What follows it was cut off.
    // Without any break, a read from the start of the file has seen at most an unfinished first
    // line. A read that began later means a line beyond the limit.
    if (last < 0)
        return {from == 0 ? LastLine::Kind::nothing : LastLine::Kind::damaged, {}};
    // With `last` at 0 the search would start at -1, which Qt counts from the end, so that case is
    // kept out.
    const qsizetype before = last > 0 ? bytes.lastIndexOf('\n', last - 1) : -1;
    // The start of the line lies before the bytes that were read, so it cannot be decoded.
    if (before < 0 && from > 0)
        return {LastLine::Kind::damaged, {}};
    // For "a\nb\nc", `last` is 3 and `before` is 1, so one byte from position 2 is taken: "b".
    std::optional<DraftLine> line = decodedLine(bytes.sliced(before + 1, last - before - 1));
    if (!line)
        return {LastLine::Kind::damaged, {}};
    return {LastLine::Kind::read, std::move(*line)};
}

} // namespace velisto::TakeFile
