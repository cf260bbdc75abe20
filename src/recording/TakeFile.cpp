#include "recording/TakeFile.h"

#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Paths.h"
#include "platform/audio/SoundFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

namespace velisto::TakeFile {

namespace {

constexpr qint64 blockSize = 65536;

/// The chunk after the sound: `{"aufgenommen": [[from, to], …]}` in sample positions.
constexpr QByteArrayView spansChunk = "vlrc";
constexpr auto spansKey = "aufgenommen";
/// Thousands of jumps in one take; more is no record of ours.
constexpr qint64 largestRecord = 1 << 20;

QByteArray encoded(const QList<SampleSpan>& spans)
{
    QJsonArray list;
    for (const SampleSpan& span : spans)
        list.append(QJsonArray{span.from, span.to});
    return compactJson(QJsonObject{{spansKey, list}});
}

/// Positions are whole numbers that a double holds exactly.
std::optional<qint64> position(const QJsonValue& value, qint64 frames)
{
    const double number = value.toDouble(-1);
    if (!(number >= 0 && number <= static_cast<double>(frames)) || number != std::floor(number))
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::optional<QList<SampleSpan>> decoded(const QByteArray& bytes, qint64 frames)
{
    const QJsonValue list = parseJson(bytes)[spansKey];
    if (!list.isArray())
        return std::nullopt;
    QList<SampleSpan> spans;
    for (const QJsonValue& item : list.toArray()) {
        const QJsonArray pair = item.toArray();
        const std::optional<qint64> from = position(pair.at(0), frames);
        const std::optional<qint64> to = position(pair.at(1), frames);
        if (pair.size() != 2 || !from || !to || *from >= *to || (!spans.isEmpty() && *from < spans.last().to))
            return std::nullopt;
        spans.append({*from, *to});
    }
    return spans;
}

Error folderError(const QString& folder, const Error& cause)
{
    return {"Ordner „" + folder + "“ ließ sich nicht anlegen: " + cause.description};
}

Result<QString> write(const OwnFolders& own, const Take& take, const QString& target)
{
    Result<WavWriter> writer = WavWriter::create(own, target, {take.sampleRate}, take.samples.size());
    if (!writer)
        return fail(writer.error());
    std::vector<float> block;
    for (qint64 first = 0; first < take.samples.size(); first += blockSize) {
        block.resize(std::min(blockSize, take.samples.size() - first));
        take.samples.read(first, block);
        if (const Result<void> written = writer->append(block); !written)
            return fail(written.error());
    }
    if (!take.recorded.isEmpty())
        writer->addTrailingChunk(spansChunk, encoded(take.recorded));
    return writer->commitUnderFreeName();
}

Result<QString> writeInto(const OwnFolders& own, const QString& folder, const QString& fileName, const Take& take)
{
    if (const Result<void> made =
            makeFolder(own, folder, [&](const Error& cause) { return folderError(folder, cause); });
        !made)
        return fail(made.error());
    return write(own, take, folder + '/' + fileName).map_error([&](const Error& cause) {
        return Error{"Take „" + fileName + "“ ließ sich nicht speichern: " + cause.description};
    });
}

Result<QString> writeIntoTemporaryFolder(const QString& fileName, const Take& take)
{
    QTemporaryDir folder(QDir::temp().filePath("Velisto Aufnahmen XXXXXX"));
    if (!folder.isValid())
        return fail(folder.errorString());
    Result<QString> file = write(OwnFolders{}, take, folder.filePath(fileName));
    folder.setAutoRemove(!file);
    return file;
}

} // namespace

Result<void> prepareFolder(const OwnFolders& own, const QString& folder)
{
    if (const Result<void> made =
            makeFolder(own, folder, [&](const Error& cause) { return folderError(folder, cause); });
        !made)
        return fail(made.error());
    // The folder is there; whether a take can be written into it is another question.
    return PendingFile::create(own, folder + "/Take").map([](const PendingFile&) {}).map_error([&](const Error& cause) {
        return Error{"In den Ordner „" + folder + "“ ließ sich nicht schreiben: " + cause.description};
    });
}

Outcome save(const OwnFolders& own, const Take& take, const QString& name, const QString& folder, const QString& refuge)
{
    const QString fileName = name + ".wav";
    const Result<QString> file = writeInto(own, folder, fileName, take);
    if (file)
        return {*file, {}};
    Result<QString> rescued = writeInto(own, refuge, fileName, take);
    if (!rescued)
        rescued = writeIntoTemporaryFolder(fileName, take);
    if (!rescued)
        return {{}, file.error().description};
    return {*rescued, file.error().description + " Der Take liegt stattdessen in „" + folderOf(*rescued) + "“."};
}

std::optional<QList<SampleSpan>> recordedSpans(const QString& file, qint64 frames)
{
    const std::optional<QByteArray> record = readWavChunk(file, spansChunk, largestRecord);
    return record ? decoded(*record, frames) : std::nullopt;
}

bool holdsSound(std::span<const float> samples)
{
    return std::ranges::any_of(samples, [](float sample) { return sample != 0; });
}

qint64 windowFrames(double rate)
{
    return std::max<qint64>(rounded<qint64>(window * rate), 1);
}

SampleSpan windowsBetween(double from, double to, qint64 frames)
{
    // Dividing, not multiplying by ten: 0.3 s lies in the window that begins at 0.2 s.
    const double first = std::max(std::floor(from / window), 0.0);
    const double end = std::ceil(to / window);
    if (!(first < end))
        return {};
    const auto position = [frames](double index) { return saturated<qint64>(index * static_cast<double>(frames)); };
    return {position(first), position(end)};
}

double recordedShare(const std::optional<QList<SampleSpan>>& record, qint64 frames, SampleSpan section,
                     qint64 windowFrames, const SoundIn& soundIn)
{
    section.from = std::max<qint64>(section.from, 0);
    if (section.from >= section.to || windowFrames < 1)
        return 0;
    const qint64 first = section.from / windowFrames;
    const qint64 end = partsToReach(section.to, windowFrames);
    const SampleSpan inTake{section.from, std::min(section.to, frames)};
    // Without a record, each window is asked for its sound below.
    if (inTake.from >= inTake.to || (record && !soundIn(inTake)))
        return 0;

    qint64 recorded = 0;
    auto span = record ? record->begin() : QList<SampleSpan>::const_iterator();
    for (qint64 index = first; index * windowFrames < inTake.to; ++index) {
        const SampleSpan part{std::max(index * windowFrames, inTake.from),
                              std::min((index + 1) * windowFrames, inTake.to)};
        if (!record) {
            recorded += soundIn(part) ? 1 : 0;
            continue;
        }
        while (span != record->end() && span->to <= part.from)
            ++span;
        recorded += span != record->end() && span->from < part.to ? 1 : 0;
    }
    return static_cast<double>(recorded) / static_cast<double>(end - first);
}

} // namespace velisto::TakeFile
