#include "recording/TakeDraft.h"

#include "base/FileError.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "recording/TakeRecord.h"

namespace velisto::TakeFile {

namespace {

/// How often the sound of a draft is put on the disk, so that a power cut takes little more than this.
constexpr std::chrono::seconds syncInterval{1};
/// The most that is put into the file in one call.
constexpr qint64 blockFrames = 65536;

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

} // namespace

Result<OpenFolder> openTakeFolder(const OwnFolders& own, const QString& folder, const QString& name)
{
    // A writer that may write there may make a draft there: a draft never goes through a link at a take's name, for it
    // becomes a take under a name that is free.
    if (const Result<PendingFile> probe = PendingFile::create(own, folder + '/' + name + ".wav"); !probe)
        return fail(probe.error());
    return OpenFolder::open(folder);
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
    Result<OpenFolder> place = openTakeFolder(own, folder, name);
    if (!place)
        return fail(place.error());

    QString stem = '.' + name;
    for (int number = 2; place->holds(stem + draftSound) || place->holds(stem + draftRecord); ++number)
        stem = '.' + name + ' ' + QString::number(number);
    Result<WavDraft> sound = WavDraft::create(*place, stem + draftSound, {sampleRate});
    if (!sound) {
        place->remove(stem + draftSound);
        return fail(sound.error());
    }
    Result<Descriptor> record = place->createRecord(stem + draftRecord);
    if (!record) {
        place->remove(stem + draftSound);
        return fail(record.error());
    }
    place->sync();
    return Draft(own, folder, std::move(*place), stem, std::move(*sound), std::move(*record), name, firstAudio);
}

Draft::Draft(OwnFolders own, QString folder, OpenFolder place, QString stem, WavDraft sound, Descriptor record,
             QString name, double firstAudio)
    : m_own(std::move(own))
    , m_folder(std::move(folder))
    , m_place(std::move(place))
    , m_stem(std::move(stem))
    , m_sound(std::move(sound))
    , m_record(std::move(record))
    , m_noted{std::move(name), firstAudio, {}, {}}
    , m_synced(std::chrono::steady_clock::now())
{}

Result<void> Draft::write(const Changes& changes)
{
    if (differInShape(m_noted.recorded, changes.recorded) || m_noted.spokenAgain != changes.spokenAgain) {
        DraftLine line = m_noted;
        line.recorded = changes.recorded;
        line.spokenAgain = changes.spokenAgain;
        if (const Result<void> noted = appendSynced(m_record.get(), line.encoded()); !noted)
            return noted;
        m_noted = std::move(line);
    }
    return writeSound(changes);
}

Result<void> Draft::writeSound(const Changes& changes)
{
    if (changes.from < m_sound->frames()) {
        if (const Result<void> cut = m_sound->resize(changes.from); !cut)
            return cut;
    }
    // The pieces of many ticks go to the disk in one call where they follow each other, so that a slow disk is asked
    // a few times a second and not at every tick.
    std::vector<float> block;
    qint64 blockStart = 0;
    const auto flush = [&]() -> Result<void> {
        if (block.empty())
            return {};
        const Result<void> written = m_sound->write(blockStart, block);
        block.clear();
        return written;
    };
    for (const auto& [position, samples] : changes.sound) {
        if (block.empty() || position != blockStart + std::ssize(block)
            || std::ssize(block) + std::ssize(samples) > blockFrames) {
            if (const Result<void> written = flush(); !written)
                return written;
            blockStart = position;
        }
        block.insert(block.end(), samples.begin(), samples.end());
    }
    if (const Result<void> written = flush(); !written)
        return written;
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
    const Result<OpenFolder> place = openTakeFolder(m_own, m_folder, name);
    if (!place)
        return fail(place.error());
    if (!place->isSameAs(m_place))
        return fail(folderIsGone(m_folder));
    unwritten.add(take);
    const Result<QString> file =
        writeSound(unwritten)
            .and_then([&] { return m_sound->finish(take.samples.size(), trailingRecord(take.recorded)); })
            .and_then([&] { return m_place.renameUnderFreeName(m_stem + draftSound, name, "wav"); });
    if (file) {
        m_place.remove(m_stem + draftRecord);
        m_sound.reset();
    }
    return file;
}

void Draft::discard()
{
    if (!m_sound)
        return;
    // A folder that lets nothing be removed any more keeps both, emptied: a record without a line is no draft.
    if (!m_place.remove(m_stem + draftSound))
        (void)m_sound->resize(0);
    if (!m_place.remove(m_stem + draftRecord))
        empty(m_record.get());
    m_sound.reset();
}

} // namespace velisto::TakeFile
