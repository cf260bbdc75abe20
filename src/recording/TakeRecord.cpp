/*
 * Converts the spans that a take recorded to JSON for a chunk in its WAV file, and back.
 * trailingRecord builds the chunk for writing; recordedSpans reads it and has decoded check it
 * against the take's length.
 */
#include "recording/TakeRecord.h"

#include "base/Json.h"

#include <QJsonObject>

#include <cmath>

namespace velisto::TakeFile {

namespace {

/// The chunk after the sound: `{"aufgenommen": [[from, to], …]}` in sample positions.
constexpr QByteArrayView spansChunk = "vlrc";
/// Thousands of jumps in one take; more is no record of ours.
constexpr qint64 largestRecord = 1 << 20;

QByteArray encoded(const QList<SampleSpan>& spans)
{
    return compactJson(QJsonObject{{spansKey, listOf(spans)}});
}

/// Positions are whole numbers that a double holds exactly.
std::optional<qint64> position(const QJsonValue& value, qint64 frames)
{
    // Anything but a number becomes -1 and is refused below, which also covers entries missing
    // from a short pair.
    const double number = value.toDouble(-1);
    if (!(number >= 0 && number <= static_cast<double>(frames)) || number != std::floor(number))
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

QJsonArray listOf(const QList<SampleSpan>& spans)
{
    QJsonArray list;
    for (const SampleSpan& span : spans)
        list.append(QJsonArray{span.from, span.to});
    return list;
}

std::optional<QList<SampleSpan>> decoded(const QJsonValue& list, qint64 frames)
{
    if (!list.isArray())
        return std::nullopt;
    QList<SampleSpan> spans;
    for (const QJsonValue& item : list.toArray()) {
        const QJsonArray pair = item.toArray();
        const std::optional<qint64> from = position(pair.at(0), frames);
        const std::optional<qint64> to = position(pair.at(1), frames);
        // One bad pair discards the whole record. [0, 100] and [100, 200] may touch, but [90, 200]
        // after [0, 100] is refused, because recordedShare walks the spans in order.
        if (pair.size() != 2 || !from || !to || *from >= *to || (!spans.isEmpty() && *from < spans.last().to))
            return std::nullopt;
        spans.append({*from, *to});
    }
    return spans;
}

Riff::Chunks trailingRecord(const QList<SampleSpan>& recorded)
{
    // No spans means no chunk, so such a file reads back as having no record rather than an empty
    // one.
    if (recorded.isEmpty())
        return {};
    return {{spansChunk.toByteArray(), encoded(recorded)}};
}

std::optional<QList<SampleSpan>> recordedSpans(const QString& file, qint64 frames)
{
    const std::optional<QByteArray> record = readWavChunk(file, spansChunk, largestRecord);
    return record ? decoded(parseJson(*record)[spansKey], frames) : std::nullopt;
}

} // namespace velisto::TakeFile
