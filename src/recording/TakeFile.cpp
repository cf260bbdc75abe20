#include "recording/TakeFile.h"

#include "base/FileError.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Paths.h"
#include "platform/audio/SoundFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velisto::TakeFile {

namespace {

constexpr qint64 blockSize = 65536;

/// The chunk after the sound: `{"aufgenommen": [[from, to], …]}` in sample positions.
constexpr QByteArrayView spansChunk = "vlrc";
constexpr auto spansKey = "aufgenommen";
/// Thousands of jumps in one take; more is no record of ours.
constexpr qint64 largestRecord = 1 << 20;

QJsonArray listOf(const QList<SampleSpan>& spans)
{
    QJsonArray list;
    for (const SampleSpan& span : spans)
        list.append(QJsonArray{span.from, span.to});
    return list;
}

QByteArray encoded(const QList<SampleSpan>& spans)
{
    return compactJson(QJsonObject{{spansKey, listOf(spans)}});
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

// A draft is two hidden files beside the take files: the sound, laid out as the take file will be, and a record of
// the take, one line of JSON for each change of what was recorded. Both names end in ".laufend".
const QString draftSound = ".ton.laufend";
const QString draftRecord = ".protokoll.laufend";
constexpr auto nameKey = "name";
constexpr auto firstAudioKey = "ersterTon";
/// How often the sound of a draft is put on the disk, so that a power cut takes little more than this.
constexpr std::chrono::seconds syncInterval{1};

/// The folder in which the writers of files would put the take file "`name`.wav", held open.
struct TakeFolder {
    Descriptor descriptor;
    QString place; ///< Its path.
};

Result<TakeFolder> openTakeFolder(const OwnFolders& own, const QString& folder, const QString& name)
{
    // A writer that may write there may make a draft there: a draft never goes through a link at a take's name, for it
    // becomes a take under a name that is free.
    if (const Result<PendingFile> probe = PendingFile::create(own, folder + '/' + name + ".wav"); !probe)
        return fail(probe.error());
    const QString place = standardized(folder);
    Descriptor descriptor(::open(nativePath(place).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.get() < 0)
        return fail(systemError(errno));
    return TakeFolder{std::move(descriptor), place};
}

bool isSameFile(int first, int second)
{
    struct stat one = {};
    struct stat other = {};
    return ::fstat(first, &one) == 0 && ::fstat(second, &other) == 0 && one.st_dev == other.st_dev
           && one.st_ino == other.st_ino;
}

void syncFolder(int folder)
{
    const int descriptor = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

bool exists(int folder, const QString& name)
{
    struct stat status = {};
    return ::fstatat(folder, nativePath(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

Result<void> appendLine(int descriptor, const QByteArray& line)
{
    for (QByteArrayView rest = line; !rest.isEmpty();) {
        const ssize_t count = TEMP_FAILURE_RETRY(::write(descriptor, rest.data(), rest.size()));
        if (count < 0)
            return fail(systemError(errno));
        rest = rest.sliced(count);
    }
    if (::fdatasync(descriptor) != 0)
        return fail(systemError(errno));
    return {};
}

/// Whether the spans differ in more than where the last one ends, which is where the sound ends.
bool differInShape(const QList<SampleSpan>& first, const QList<SampleSpan>& second)
{
    if (first.size() != second.size())
        return true;
    for (qsizetype index = 0; index < first.size(); ++index) {
        if (first[index].from != second[index].from
            || (index + 1 < first.size() && first[index].to != second[index].to))
            return true;
    }
    return false;
}

/// What a draft's record says last, as far as the sound of `frames` frames goes.
struct DraftRecord {
    QString name;
    double firstAudio = 0;
    QList<SampleSpan> recorded;
};

std::optional<DraftRecord> lastRecord(const QByteArray& record, qint64 frames)
{
    QList<QByteArray> lines = record.split('\n');
    lines.removeLast(); // What follows the last line break was cut off.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QJsonValue entry = parseJson(*line);
        const QString name = entry[nameKey].toString();
        const QJsonValue firstAudio = entry[firstAudioKey];
        std::optional<QList<SampleSpan>> spans = decoded(*line, WavWriter::mostFrames({}));
        if (!name.startsWith("Take ") || !isPlainFileName(name + ".wav") || !firstAudio.isDouble() || !spans)
            continue;
        QList<SampleSpan> recorded;
        for (const SampleSpan& span : *spans) {
            if (span.from < frames)
                recorded.append({span.from, std::min(span.to, frames)});
        }
        if (recorded.isEmpty())
            return std::nullopt;
        recorded.last().to = frames; // The record is written before the sound that it describes.
        return DraftRecord{name, firstAudio.toDouble(), recorded};
    }
    return std::nullopt;
}

QList<std::pair<QByteArray, QByteArray>> trailingRecord(const QList<SampleSpan>& recorded)
{
    if (recorded.isEmpty())
        return {};
    return {{spansChunk.toByteArray(), encoded(recorded)}};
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

void Changes::add(const Take& take)
{
    const qint64 changed = take.samples.changedFrom();
    from = std::min(from, changed);
    size = take.samples.size();
    recorded = take.recorded;
    if (!take.samples.hasChanged())
        return;
    while (!sound.empty() && sound.back().first >= changed)
        sound.pop_back();
    if (!sound.empty() && sound.back().first + std::ssize(sound.back().second) > changed)
        sound.back().second.resize(changed - sound.back().first);

    const QList<SampleSpan> sounding = recorded.isEmpty() ? QList<SampleSpan>{{0, size}} : recorded;
    for (const SampleSpan& span : sounding) {
        const qint64 first = std::max(span.from, changed);
        if (first >= span.to)
            continue;
        // A piece of its own each time, so that no large copy is ever moved.
        sound.emplace_back(first, std::vector<float>());
        take.samples.appendTo(first, span.to - first, sound.back().second);
    }
}

Changes changesIn(const Take& take)
{
    Changes changes;
    changes.add(take);
    return changes;
}

Result<Draft> Draft::begin(const OwnFolders& own, const QString& folder, const QString& name, double sampleRate,
                           double firstAudio)
{
    Result<TakeFolder> opened = openTakeFolder(own, folder, name);
    if (!opened)
        return fail(opened.error());
    const int descriptor = opened->descriptor.get();

    QString stem = '.' + name;
    for (int number = 2; exists(descriptor, stem + draftSound) || exists(descriptor, stem + draftRecord); ++number)
        stem = '.' + name + ' ' + QString::number(number);
    Result<WavDraft> sound = WavDraft::create(descriptor, stem + draftSound, {sampleRate});
    if (!sound) {
        ::unlinkat(descriptor, nativePath(stem + draftSound).constData(), 0);
        return fail(sound.error());
    }
    Descriptor record(::openat(descriptor, nativePath(stem + draftRecord).constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (record.get() < 0) {
        const int code = errno;
        ::unlinkat(descriptor, nativePath(stem + draftSound).constData(), 0);
        return fail(systemError(code));
    }
    syncFolder(descriptor);
    return Draft(own, folder, std::move(opened->descriptor), opened->place, stem, std::move(*sound), std::move(record),
                 name, firstAudio);
}

Draft::Draft(OwnFolders own, QString folder, Descriptor descriptor, QString place, QString stem, WavDraft sound,
             Descriptor record, QString name, double firstAudio)
    : m_own(std::move(own))
    , m_folder(std::move(folder))
    , m_folderDescriptor(std::move(descriptor))
    , m_place(std::move(place))
    , m_stem(std::move(stem))
    , m_sound(std::move(sound))
    , m_record(std::move(record))
    , m_name(std::move(name))
    , m_firstAudio(firstAudio)
    , m_synced(std::chrono::steady_clock::now())
{}

Result<void> Draft::write(const Changes& changes)
{
    if (differInShape(m_noted, changes.recorded)) {
        const QJsonObject line{{nameKey, m_name}, {firstAudioKey, m_firstAudio}, {spansKey, listOf(changes.recorded)}};
        if (const Result<void> noted = appendLine(m_record.get(), compactJson(line) + '\n'); !noted)
            return noted;
        m_noted = changes.recorded;
    }
    return writeSound(changes);
}

Result<void> Draft::writeSound(const Changes& changes)
{
    if (changes.from < m_sound->frames()) {
        if (const Result<void> cut = m_sound->resize(changes.from); !cut)
            return cut;
    }
    for (const auto& [position, samples] : changes.sound) {
        if (const Result<void> written = m_sound->write(position, samples); !written)
            return written;
    }
    if (m_sound->frames() != changes.size) {
        if (const Result<void> sized = m_sound->resize(changes.size); !sized)
            return sized;
    }
    if (const auto now = std::chrono::steady_clock::now(); now - m_synced >= syncInterval) {
        m_synced = now;
        return m_sound->sync();
    }
    return {};
}

Result<QString> Draft::finish(const Take& take, const QString& name, Changes unwritten)
{
    // The take goes where a take that is saved now would go, or not into this folder at all.
    const Result<TakeFolder> place = openTakeFolder(m_own, m_folder, name);
    if (!place)
        return fail(place.error());
    if (!isSameFile(place->descriptor.get(), m_folderDescriptor.get()))
        return fail(folderIsGone(m_folder));
    unwritten.add(take);
    const Result<QString> file =
        writeSound(unwritten)
            .and_then([&] { return m_sound->finish(take.samples.size(), trailingRecord(take.recorded)); })
            .and_then([&] {
                return renameUnderFreeName(m_folderDescriptor.get(), m_stem + draftSound, m_place, name, "wav");
            });
    if (file) {
        ::unlinkat(m_folderDescriptor.get(), nativePath(m_stem + draftRecord).constData(), 0);
        m_sound.reset();
    }
    return file;
}

void Draft::discard()
{
    if (!m_sound)
        return;
    // A folder that lets nothing be removed any more keeps both, emptied: a record without a line is no draft.
    if (::unlinkat(m_folderDescriptor.get(), nativePath(m_stem + draftSound).constData(), 0) != 0)
        (void)m_sound->resize(0);
    if (::unlinkat(m_folderDescriptor.get(), nativePath(m_stem + draftRecord).constData(), 0) != 0)
        (void)::ftruncate(m_record.get(), 0);
    m_sound.reset();
}

std::vector<Recovered> recover(const OwnFolders& own, const QString& folder)
{
    const auto named = [entries = QDir(folder)](const QString& suffix) {
        return entries.entryList({".*" + suffix}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                                 QDir::Name);
    };
    const QStringList drafts = named(draftSound);
    const QStringList records = named(draftRecord);
    if (drafts.isEmpty() && records.isEmpty())
        return {};
    const Result<TakeFolder> opened = openTakeFolder(own, folder, "Take");
    if (!opened)
        return {};
    const int descriptor = opened->descriptor.get();
    const QString& place = opened->place;
    const auto remove = [descriptor](const QString& name) { ::unlinkat(descriptor, nativePath(name).constData(), 0); };
    // A record goes after its sound, when the draft has become a take or was given up.
    for (const QString& record : records) {
        if (!exists(descriptor, record.chopped(draftRecord.size()) + draftSound))
            remove(record);
    }

    std::vector<Recovered> recovered;
    for (const QString& draft : drafts) {
        const QString stem = draft.chopped(draftSound.size());
        Result<WavDraft> sound = WavDraft::reopen(descriptor, draft);
        // One that its writer holds, or that cannot be read now, stays for another time.
        if (!sound && sound.error() != WavDraft::notADraft())
            continue;
        const Result<QByteArray> lines = readFile(place + '/' + stem + draftRecord);
        const std::optional<DraftRecord> record = sound && lines ? lastRecord(*lines, sound->frames()) : std::nullopt;
        if (!record) { // Nothing of it was recorded, as far as the disk knows.
            remove(draft);
            remove(stem + draftRecord);
            continue;
        }
        const Result<QString> file = sound->finish(sound->frames(), trailingRecord(record->recorded)).and_then([&] {
            return renameUnderFreeName(descriptor, draft, place, record->name, "wav");
        });
        if (!file)
            continue;
        remove(stem + draftRecord);
        Take take{{}, sound->format().sampleRate, record->firstAudio, {}, record->recorded};
        take.samples.resize(sound->frames());
        recovered.push_back({*file, std::move(take)});
    }
    return recovered;
}

} // namespace velisto::TakeFile
