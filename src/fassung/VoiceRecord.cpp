/*
 * Keeps a JSON record of what the voice file was mixed from and replaces single spans of that file
 * in place. A change takes two steps: prepareChange mixes the new frames into a WAV file of their
 * own, with the spans and the new record in a trailing chunk, and finishChange copies them into
 * the voice, saves the record and removes the change file. The voice is not touched before the
 * change file is complete. If the second step is interrupted, the change file is still there and
 * finishChange can run again, since it writes the same bytes to the same places.
 */
#include "fassung/VoiceRecord.h"

#include "base/FileIdentity.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/OpenFolder.h"
#include "fassung/VoiceFile.h"
#include "fassung/VoiceMix.h"
#include "platform/audio/SoundFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace velisto {

namespace {

constexpr qint64 headerBytes = 44; // Of a plain WAV file of integer samples, as the library writes them.
// One 24-bit sample of the single channel.
constexpr qint64 frameBytes = 3;
constexpr qint64 copyBytes = 1 << 20;
constexpr QByteArrayView changeChunk = "vlst";
// The limit for reading the chunk with spans and record, not for the samples.
constexpr qint64 mostChangeBytes = 64 << 20;

QString recordFile(const QString& recordingsFolder)
{
    return recordingsFolder + "/.Fassung.wav.json";
}

QString changeFile(const QString& recordingsFolder)
{
    return recordingsFolder + "/.Fassung.wav.nachtrag";
}

QJsonArray toJson(const VoiceRecord::Identity& identity)
{
    // The order is the one identityFrom reads. Numbers that may need all 64 bits are kept as
    // strings, because a JSON double is exact only up to 2^53: 9007199254740993 would come back as
    // 9007199254740992.
    return {identity.device, identity.inode, identity.born, static_cast<double>(identity.size), identity.modified};
}

std::optional<VoiceRecord::Identity> identityFrom(const QJsonValue& value)
{
    const QJsonArray array = value.toArray();
    if (array.size() != 5 || !array[0].isString() || !array[1].isString() || !array[2].isString()
        || !array[3].isDouble() || !array[4].isString())
        return std::nullopt;
    return VoiceRecord::Identity{array[0].toString(), array[1].toString(), array[2].toString(), array[3].toInteger(),
                                 array[4].toString()};
}

std::optional<VoiceRecord::Identity> identityOf(const std::optional<FileIdentity>& file)
{
    if (!file)
        return std::nullopt;
    // Without a known time of birth the string is empty, and two such files count as equal in it.
    return VoiceRecord::Identity{QString::number(file->device), QString::number(file->inode),
                                 file->born ? QString::number(*file->born) : QString(), file->size,
                                 QString::number(file->modified)};
}

/// The same file, whatever has been written to it.
bool isSameFile(const VoiceRecord::Identity& first, const VoiceRecord::Identity& second)
{
    // The time of modification is left out on purpose: apply changes it, and a change that was
    // broken off halfway must still recognise its voice. The size stays, as apply writes only
    // inside the file.
    return first.device == second.device && first.inode == second.inode && first.born == second.born
           && first.size == second.size;
}

QJsonObject toJson(const VoiceRecord& record)
{
    QJsonArray pieces;
    for (const VoicePiece& piece : record.pieces)
        pieces.append(QJsonArray{piece.file, piece.fileStart, piece.from, piece.to});
    QJsonArray files;
    // A file without a valid time gets null, which recordFrom turns back into an invalid
    // QDateTime.
    for (const FileState& file : record.files)
        files.append(QJsonArray{file.path,
                                file.modified.isValid() ? QJsonValue(file.modified.toMSecsSinceEpoch()) : QJsonValue(),
                                static_cast<double>(file.size)});
    QJsonObject object{
        {"rate", record.rate}, {"frames", static_cast<double>(record.frames)}, {"pieces", pieces}, {"files", files}};
    if (record.voice)
        object["voice"] = toJson(*record.voice);
    return object;
}

// All or nothing: one malformed entry rejects the whole record. A missing frame count becomes -1
// and a missing rate 0, and both are refused.
std::optional<VoiceRecord> recordFrom(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    VoiceRecord record{.rate = object["rate"].toDouble(), .frames = object["frames"].toInteger(-1)};
    if (!(record.rate > 0) || record.frames < 0 || !object["pieces"].isArray() || !object["files"].isArray())
        return std::nullopt;
    for (const QJsonValue& entry : object["pieces"].toArray()) {
        const QJsonArray piece = entry.toArray();
        if (piece.size() != 4 || !piece[0].isString() || !piece[1].isDouble() || !piece[2].isDouble()
            || !piece[3].isDouble())
            return std::nullopt;
        record.pieces.append({piece[0].toString(), piece[1].toDouble(), piece[2].toDouble(), piece[3].toDouble()});
    }
    for (const QJsonValue& entry : object["files"].toArray()) {
        const QJsonArray file = entry.toArray();
        if (file.size() != 3 || !file[0].isString() || !file[2].isDouble())
            return std::nullopt;
        const QDateTime modified =
            file[1].isDouble() ? QDateTime::fromMSecsSinceEpoch(file[1].toInteger()) : QDateTime();
        record.files.append({file[0].toString(), modified, file[2].toInteger()});
    }
    // A record without a voice is valid, as the one inside a change has none. One that is there
    // but malformed is not.
    if (object.contains("voice") && !(record.voice = identityFrom(object["voice"])))
        return std::nullopt;
    return record;
}

/// A plain mono WAV file of 24-bit samples at `rate` with `frames` frames, as `Fassung::mix` writes them.
bool isPlain(const QByteArray& header, double rate, qint64 frames)
{
    const auto number16 = [&](qint64 at) { return qFromLittleEndian<quint16>(header.constData() + at); };
    const auto number32 = [&](qint64 at) { return qFromLittleEndian<quint32>(header.constData() + at); };
    // The size is checked first, because the reads after it rely on 44 bytes. 48000 frames need a
    // data size of 144000. The field has 32 bits, so a voice of more than 1431655765 frames never
    // matches. The RIFF size is not compared, so a trailing chunk does no harm.
    return header.size() == headerBytes && header.startsWith("RIFF") && header.sliced(8, 8) == "WAVEfmt "
           && number32(16) == 16 && number16(20) == 1 && number16(22) == 1 && number32(24) == std::lround(rate)
           && number16(34) == 24 && header.sliced(36, 4) == "data"
           && static_cast<qint64>(number32(40)) == frames * frameBytes;
}

struct Change {
    VoiceRecord::Identity voice; ///< Before the change; only the file's place and size count.
    QList<SampleSpan> spans;
    VoiceRecord record; ///< After it, without the voice's identity.
};

QByteArray toBytes(const Change& change)
{
    QJsonArray spans;
    for (const SampleSpan& span : change.spans)
        spans.append(QJsonArray{static_cast<double>(span.from), static_cast<double>(span.to)});
    return compactJson(
        QJsonObject{{"voice", toJson(change.voice)}, {"spans", spans}, {"record", toJson(change.record)}});
}

// The bytes come from disk, so the spans are checked before apply turns them into places in the
// voice: ascending, not empty, without overlap and within the record's frames.
std::optional<Change> changeFrom(const QByteArray& bytes)
{
    const QJsonObject object = parseJson(bytes).toObject();
    const std::optional<VoiceRecord::Identity> voice = identityFrom(object["voice"]);
    const std::optional<VoiceRecord> record = recordFrom(object["record"]);
    if (!voice || !record)
        return std::nullopt;
    Change change{*voice, {}, *record};
    qint64 last = 0;
    for (const QJsonValue& entry : object["spans"].toArray()) {
        const QJsonArray span = entry.toArray();
        // An index beyond the array yields an undefined value and so -1, which the next check
        // refuses.
        const SampleSpan frames{span[0].toInteger(-1), span[1].toInteger(-1)};
        // 0 to 100 followed by 100 to 250 passes, since spans may touch; 0 to 100 followed by 90
        // to 250 does not.
        if (span.size() != 2 || frames.from < last || frames.to <= frames.from || frames.to > record->frames)
            return std::nullopt;
        change.spans.append(frames);
        last = frames.to;
    }
    return change;
}

/// Writes the frames that `changes` holds, one span after the other, into the voice.
Result<void> apply(const QString& changes, const Change& change, const QString& voice)
{
    QFile source(changes);
    qint64 frames = 0;
    // The change file holds nothing but the spans' frames, so its data size must be exactly their
    // sum. Reading the header also leaves `source` at the first sample.
    for (const SampleSpan& span : change.spans)
        frames += span.to - span.from;
    if (!source.open(QIODevice::ReadOnly) || !isPlain(source.read(headerBytes), change.record.rate, frames))
        return fail("Die Änderung der Stimme ist unvollständig.");

    const Result<Descriptor> opened = openInPlace(voice);
    if (!opened)
        return fail(opened.error());
    const int target = opened->get();
    // Taken from the open descriptor, not the path, so the file that is checked is the one that is
    // written.
    const std::optional<VoiceRecord::Identity> identity = identityOf(FileIdentity::of(target));
    const auto holdsPlainHeader = [&] {
        const Result<QByteArray> header = readAt(target, 0, headerBytes);
        return header && isPlain(*header, change.record.rate, change.record.frames);
    };
    // The header must fit the rate and frame count of the new record, although the voice is still
    // the old one. So a change can replace frames but not alter the voice's length or rate.
    if (!identity || !isSameFile(*identity, change.voice) || !holdsPlainHeader())
        return fail("„Fassung.wav“ wurde inzwischen an anderer Stelle geändert.");

    QByteArray bytes;
    for (const SampleSpan& span : change.spans) {
        // Both files hold the same 24-bit samples, so bytes are copied as they are. The span 10 to
        // 20 covers bytes 30 to 60 of the samples, which are bytes 74 to 104 of the voice. The
        // step is what was really read, so a short read only means one more round.
        for (qint64 at = span.from * frameBytes; at < span.to * frameBytes; at += bytes.size()) {
            bytes = source.read(std::min(copyBytes, span.to * frameBytes - at));
            // An early end of the file; without this the loop would never advance.
            if (bytes.isEmpty())
                return fail("Die Änderung der Stimme ist unvollständig.");
            if (const Result<void> written = writeAt(target, headerBytes + at, bytes); !written)
                return written;
        }
    }
    // Before conclude saves the record and deletes the change file, the frames have to be on the
    // disk. Otherwise a crash could leave a record for frames that never arrived, and nothing to
    // repeat them from.
    return syncData(target);
}

/// After the frames are in the voice, the record describes it, and the change is done.
Result<std::optional<VoiceRecord>> conclude(VoiceRecord record, const OwnFolders& own, const QString& recordingsFolder)
{
    // Read anew, because writing the frames has changed the time of modification.
    record.voice = VoiceRecord::Identity::of(Fassung::voiceFile(recordingsFolder));
    const Result<void> saved = record.save(own, recordingsFolder);
    // Only after the save: if the program ends between the two, the next finishChange repeats the
    // change. It is removed after a failed save too, as its frames are in the voice already.
    QFile::remove(changeFile(recordingsFolder));
    if (!saved)
        return fail(saved.error());
    return record;
}

} // namespace

FileState FileState::of(const QString& path)
{
    const QFileInfo file(path);
    // A missing file gives an invalid time and size 0, which is a state like any other and can be
    // compared.
    return {path, file.lastModified(), file.size()};
}

std::optional<VoiceRecord::Identity> VoiceRecord::Identity::of(const QString& path)
{
    return identityOf(FileIdentity::of(path));
}

// Works in both directions: a file counts if its state differs or if only one of the records has
// it.
QSet<QString> VoiceRecord::changedFiles(const VoiceRecord& other) const
{
    QHash<QString, FileState> states;
    for (const FileState& file : files)
        states.insert(file.path, file);
    QSet<QString> changed;
    for (const FileState& file : other.files) {
        // take() also removes the entry, so what remains after the loop are the paths that only
        // this record has. With a and b here and a newer a in `other`, a is found in this loop and
        // b in the next.
        if (states.take(file.path) != file)
            changed.insert(file.path);
    }
    for (const QString& path : states.keys())
        changed.insert(path);
    return changed;
}

std::optional<VoiceRecord> VoiceRecord::load(const QString& recordingsFolder)
{
    const Result<QJsonValue> value = readJson(recordFile(recordingsFolder));
    // A missing, unreadable or malformed record all give the same answer, none.
    return value ? recordFrom(*value) : std::nullopt;
}

Result<void> VoiceRecord::save(const OwnFolders& own, const QString& recordingsFolder) const
{
    return writeJson(own, recordFile(recordingsFolder), toJson(*this));
}

void VoiceRecord::forget(const QString& recordingsFolder)
{
    QFile::remove(recordFile(recordingsFolder));
}

Result<void> Fassung::prepareChange(const VoiceRecord& before, VoiceRecord after, const QList<SampleSpan>& spans,
                                    const OwnFolders& own, const QString& recordingsFolder, const std::stop_token& stop)
{
    // The change names the voice it is meant for, so the earlier record must know its identity.
    // `spans` must ascend, not overlap and end within after.frames, or changeFrom will refuse the
    // finished file.
    Q_ASSERT(before.voice);
    // The identity after the change is not known until the frames are written; conclude fills it
    // in.
    after.voice.reset();
    qint64 frames = 0;
    for (const SampleSpan& span : spans)
        frames += span.to - span.from;
    Result<WavWriter> writer = WavWriter::create(own, changeFile(recordingsFolder), {.sampleRate = after.rate}, frames);
    if (!writer)
        return fail(writer.error());
    for (const SampleSpan& span : spans) {
        // Mixed from the new pieces. One span at a time is held in memory, however many there are.
        const Result<std::vector<float>> samples = mixSpan(after.pieces, after.rate, span, stop);
        if (!samples)
            return fail(samples.error());
        if (const Result<void> written = writer->append(*samples); !written)
            return written;
    }
    // Holds what finishChange needs besides the samples: the voice as it was, where the frames
    // belong and the record that will then be true.
    writer->addTrailingChunk(changeChunk, toBytes({*before.voice, spans, after}));
    if (stop.stop_requested())
        return fail(Error::cancelled());
    return writer->commit();
}

Result<std::optional<VoiceRecord>> Fassung::finishChange(const OwnFolders& own, const QString& recordingsFolder)
{
    const QString file = changeFile(recordingsFolder);
    // No change waiting is a success without a record, unlike a failure.
    if (!QFile::exists(file))
        return std::nullopt;
    const std::optional<QByteArray> bytes = readWavChunk(file, changeChunk, mostChangeBytes);
    // A chunk that cannot be read or fails the checks leaves no change, and the voice is not
    // opened.
    const std::optional<Change> change = bytes ? changeFrom(*bytes) : std::nullopt;
    const Result<void> applied =
        change ? apply(file, *change, voiceFile(recordingsFolder)) : fail("Die Änderung der Stimme ist unvollständig.");
    if (!applied) {
        // Whatever it wrote has changed the voice, which the record then no longer fits: it is written whole.
        VoiceRecord::forget(recordingsFolder);
        // After the record is gone, not before: if the program ended between the two in the other
        // order, the old record would remain beside a voice that may be half rewritten.
        QFile::remove(file);
        return fail(applied.error());
    }
    return conclude(change->record, own, recordingsFolder);
}

} // namespace velisto
