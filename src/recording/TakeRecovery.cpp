#include "recording/TakeRecovery.h"

#include "platform/audio/WavDraft.h"
#include "recording/AudioFiles.h"
#include "recording/TakeCoverage.h"
#include "recording/TakeDraft.h"
#include "recording/TakeRecord.h"

namespace velisto::TakeFile {

namespace {

constexpr qint64 blockFrames = 65536;

/// Where a section of a reading take has its first sound: its position and the sample there.
std::optional<std::pair<qint64, float>> firstSound(SoundFileReader& reader, SampleSpan span)
{
    std::vector<float> block;
    for (qint64 first = span.from; first < span.to; first += std::ssize(block)) {
        block.resize(std::min(span.to - first, blockFrames));
        if (!reader.read(first, block))
            return std::nullopt;
        if (const auto sound = std::ranges::find_if(block, [](float sample) { return sample != 0; });
            sound != block.end())
            return std::pair{first + (sound - block.begin()), *sound};
    }
    return std::nullopt;
}

/// The samples of a recovered reading take, as `Recovered` describes them: reading the whole take could take more
/// memory than there is.
SampleTape soundHints(const QString& file, qint64 frames, double rate, const SpokenAgain& sections)
{
    SampleTape tape;
    Result<SoundFileReader> reader = SoundFileReader::open(file);
    std::vector<std::pair<qint64, float>> sounds;
    for (const auto& [key, section] : sections) {
        SampleSpan span = windowsBetween(section.start, section.ende, windowFrames(rate));
        span.to = std::min(span.to, frames);
        if (const auto sound = reader ? firstSound(*reader, span) : std::nullopt)
            sounds.push_back(*sound);
    }
    std::ranges::sort(sounds);
    for (const auto& [position, sample] : sounds) {
        if (position < tape.size())
            continue;
        tape.resize(position);
        tape.append({&sample, 1});
    }
    tape.resize(frames);
    return tape;
}

/// What the record of the draft `stem` says, or none where it is not read at all.
std::optional<LastLine> recordOf(const OpenFolder& place, const QString& stem)
{
    const QString name = stem + draftRecord;
    const Result<Descriptor> record = place.openOwnFile(name, OpenFolder::Access::read);
    if (!record)
        return place.holds(name) ? std::nullopt : std::optional(LastLine{});
    return lastLine(record->get());
}

} // namespace

bool hasDrafts(const QString& folder)
{
    const Result<OpenFolder> opened = OpenFolder::open(folder);
    return opened && (!opened->hiddenFiles(draftSound).isEmpty() || !opened->hiddenFiles(draftRecord).isEmpty());
}

std::vector<Recovered> recover(const OwnFolders& own, const QString& folder, const std::stop_token& stop)
{
    const Result<OpenFolder> opened = OpenFolder::open(folder);
    if (!opened)
        return {};
    const QStringList drafts = opened->hiddenFiles(draftSound);
    const QStringList records = opened->hiddenFiles(draftRecord);
    if (drafts.isEmpty() && records.isEmpty())
        return {};
    const Result<OpenFolder> checked = openTakeFolder(own, folder, AudioFiles::takeName(QDateTime::currentDateTime()));
    if (!checked || !checked->isSameAs(*opened))
        return {};
    const OpenFolder& place = *checked;
    // A record goes after its sound, when the draft has become a take or was given up.
    for (const QString& record : records) {
        if (!place.holds(record.chopped(draftRecord.size()) + draftSound))
            place.remove(record);
    }

    std::vector<Recovered> recovered;
    for (const QString& draft : drafts) {
        if (stop.stop_requested())
            break;
        const QString stem = draft.chopped(draftSound.size());
        Result<WavDraft> sound = WavDraft::reopen(place, draft);
        // One that its writer holds, that is not the folder's own or that cannot be read now stays as it is.
        if (!sound && sound.error() != WavDraft::notADraft())
            continue;
        const std::optional<LastLine> record = sound ? recordOf(place, stem) : LastLine{};
        if (!record || record->kind == LastLine::Kind::damaged)
            continue;
        if (!sound) {
            place.remove(draft);
            place.remove(stem + draftRecord);
            continue;
        }
        QList<SampleSpan> spans;
        const DraftLine& line = record->line;
        for (const SampleSpan& span : line.recorded) {
            if (span.from < sound->frames())
                spans.append({span.from, std::min(span.to, sound->frames())});
        }
        if (record->kind == LastLine::Kind::nothing || spans.isEmpty()) {
            // Nothing of it was recorded, as far as the disk knows.
            place.remove(draft);
            place.remove(stem + draftRecord);
            continue;
        }
        spans.last().to = sound->frames(); // The record is written before the sound that it describes.
        Result<void> finished = sound->finish(sound->frames(), trailingRecord(spans));
        std::optional<Error> recordMissing;
        if (!finished) { // A full disk still takes the sound, which is there already.
            recordMissing = finished.error();
            finished = sound->finish(sound->frames(), {});
        }
        const Result<QString> file =
            finished.and_then([&] { return place.renameUnderFreeName(draft, line.name, "wav"); });
        if (!file)
            continue;
        place.remove(stem + draftRecord);
        const double rate = sound->format().sampleRate;
        Take take{soundHints(*file, sound->frames(), rate, line.spokenAgain), rate, line.firstAudio, {}, spans};
        recovered.push_back({*file, std::move(take), line.spokenAgain, recordMissing});
    }
    return recovered;
}

} // namespace velisto::TakeFile
