/*
 * Plans which pieces of which takes make up the voice, then brings the voice file in line with
 * that plan. assemble takes the reading or the free plan and calls writeVoice only when the plan
 * has pieces. writeVoice holds the gate exclusively and compares the wanted voice with the record
 * of the one on disk; it then keeps the file, changes the differing frames in place or writes
 * everything anew. m_folder, m_record and m_voice describe the same file and have to be updated
 * together.
 */
#include "fassung/VoiceAssembler.h"

#include "base/FileError.h"
#include "base/Paths.h"
#include "fassung/VoiceMix.h"

#include <QFileInfo>

#include <atomic>
#include <mutex>
#include <thread>

namespace velisto {

namespace {

/// Calls `work` for every index below `count`, on as many threads as the machine has.
void inParallel(qsizetype count, const std::function<void(qsizetype)>& work)
{
    // Each thread draws its next index from this counter, so no index is served twice and a slow
    // file does not hold up the others.
    std::atomic<qsizetype> next = 0;
    const auto serve = [&] {
        for (qsizetype index = next++; index < count; index = next++)
            work(index);
    };
    std::vector<std::jthread> helpers;
    // The calling thread serves too: three files on eight cores start two helpers. If the number
    // of cores is unknown it is reported as 0, and the caller does all the work alone.
    while (std::ssize(helpers) + 1 < std::min<qsizetype>(count, std::thread::hardware_concurrency()))
        helpers.emplace_back(serve);
    // The helpers are joined when the vector is destroyed, so all work is done on return and the
    // references they captured stay valid until then.
    serve();
}

Fassung::Option optionFor(const RecordedTake& take)
{
    const QString name = fileNameOf(take.file);
    const std::optional<QDateTime> recorded = timeStampIn(name);
    return {name, recorded ? recorded->toString("dd.MM. HH:mm:ss") : name};
}

} // namespace

VoiceAssembler::Outcome VoiceAssembler::assemble(const Input& input, const std::stop_token& stop)
{
    Outcome outcome = input.mode == PrompterMode::frei ? planFree(input) : planReading(input, stop);
    // Without pieces the voice stays as the plan left it: null, or the error that planFree put
    // there.
    if (!outcome.pieces.isEmpty())
        outcome.voice = writeVoice(outcome.pieces, input, stop);
    return outcome;
}

QList<RecordedTake> VoiceAssembler::analyse(const QStringList& files, QStringList& leftOut, const std::stop_token& stop)
{
    std::vector<Result<Analysis>> analyses(files.size(), fail(Error::cancelled()));
    // The threads only look into m_cache, and each writes to its own element of analyses.
    // Insertions wait until all have finished, because the hash must not change while others read
    // it.
    inParallel(files.size(), [&](qsizetype index) {
        // The state is taken before the scan. If the file changes during it, the cached state is
        // the older one, and a later comparison can notice.
        const FileState file = FileState::of(files[index]);
        if (const auto known = m_cache.constFind(file.path); known != m_cache.cend() && known->file == file)
            analyses[index] = *known;
        else
            analyses[index] = RecordedTake::scan(file.path, stop).map([&](RecordedTake take) {
                return Analysis{file, std::move(take)};
            });
    });

    QList<RecordedTake> takes;
    for (const Result<Analysis>& analysis : analyses) {
        if (analysis) {
            // Takes that were finished before a stop are kept as well, so the next assembly need
            // not scan them again.
            m_cache.insert(analysis->file.path, *analysis);
            takes.append(analysis->take);
        } else if (analysis.error() != Error::cancelled()) {
            // The position in the vector leads back to the file name. A cancelled scan is no fault
            // of the file and is not reported.
            leftOut.append(errorInFile(files[&analysis - analyses.data()], analysis.error()).description);
        }
    }
    return takes;
}

VoiceAssembler::Outcome VoiceAssembler::planReading(const Input& input, const std::stop_token& stop)
{
    QStringList leftOut;
    const QList<RecordedTake> takes = analyse(Fassung::takeFiles(input.recordingsFolder), leftOut, stop);
    const Fassung::Choices choices = Fassung::loadChoices(input.recordingsFolder);
    const Fassung::Picks picks = Fassung::picks(input.sections, takes, choices);
    QList<Fassung::Option> options;
    // options runs parallel to takes, so the indexes from candidates and picks fit both.
    std::ranges::transform(takes, std::back_inserter(options), optionFor);

    Outcome outcome{.pieces = Fassung::pieces(input.sections, takes, picks), .leftOut = leftOut};
    for (qsizetype i = 0; i < input.sections.size(); ++i) {
        const Segment& section = input.sections[i];
        const QString key = Fassung::key(section, i);
        Fassung::Row row{i, key, key, section.start, section.ende, section.text};
        for (const qsizetype take : Fassung::candidates(section, takes))
            row.options.append(options[take]);
        if (const std::optional<qsizetype> pick = picks[i]) {
            row.pick = options[*pick].file;
            // If the stored choice does not cover the section, the pick is another take and the
            // row does not count as chosen.
            row.chosen = choices.value(key) == row.pick;
        }
        outcome.rows.append(row);
    }
    return outcome;
}

VoiceAssembler::Outcome VoiceAssembler::planFree(const Input& input)
{
    Outcome outcome;
    for (const FreeTake& take : input.book.takes) {
        const qsizetype index = outcome.rows.size();
        // value(0) gives a default part for a take without any, where an index would read out of
        // range.
        outcome.rows.append({.id = index,
                             .key = take.id.toString(QUuid::WithoutBraces).toUpper(),
                             .title = "Take " + QString::number(index + 1),
                             .start = take.start,
                             .ende = take.ende,
                             .text = take.text,
                             .pick = take.teile.value(0).datei,
                             .freeID = take.id});
    }
    if (const auto pieces = Fassung::pieces(input.book, FreeStore::inside(input.recordingsFolder)))
        outcome.pieces = *pieces;
    else
        outcome.voice = fail(pieces.error());
    return outcome;
}

Result<std::shared_ptr<const VoiceFile>> VoiceAssembler::writeVoice(const QList<VoicePiece>& pieces, const Input& input,
                                                                    const std::stop_token& stop)
{
    // Pieces planned from an incomplete list would replace a good voice with a poorer one.
    if (stop.stop_requested()) // The analysis may have left takes out.
        return fail(Error::cancelled());
    const QString& folder = input.recordingsFolder;
    const QString file = Fassung::voiceFile(folder);
    std::unique_lock writing(*m_gate, std::defer_lock);
    constexpr std::chrono::milliseconds patience(50);
    // Waiting in slices of 50 ms lets a stop get through while a reader holds the gate.
    while (!writing.try_lock_for(patience)) { // An export is reading the voice.
        if (stop.stop_requested())
            return fail(Error::cancelled());
    }
    if (!std::exchange(m_tidied, true))
        Fassung::removeOldCopies();
    // A killed run may have left a change half done.
    const Result<std::optional<VoiceRecord>> finished = Fassung::finishChange(input.own, folder);
    // The exchange stands first so that m_folder is updated in every case. A change completed just
    // now also makes the remembered record and voice outdated.
    if (std::exchange(m_folder, folder) != folder || !finished || *finished) {
        m_record = finished.value_or(std::nullopt);
        m_voice.reset();
    }
    if (!m_record)
        m_record = VoiceRecord::load(folder);

    const Result<double> rate = Fassung::rateOf(pieces);
    if (!rate)
        return fail(rate.error());
    VoiceRecord wanted{.pieces = pieces, .rate = *rate, .frames = Fassung::framesOf(pieces, input.length, *rate)};
    QSet<QString> files;
    for (const VoicePiece& piece : pieces) {
        // Several pieces may come from one file; its state is listed once, in the order of first
        // use.
        if (!files.contains(piece.file)) {
            files.insert(piece.file);
            wanted.files.append(FileState::of(piece.file));
        }
    }

    // The voice can be changed where it lies only while it is the one that the record describes.
    const bool known = m_record && m_record->voice && m_record->voice == VoiceRecord::Identity::of(file)
                       && m_record->rate == wanted.rate && m_record->frames == wanted.frames;
    // Stands for "nothing written yet". As a cancellation it does not make the check further down
    // discard the record.
    Result<VoiceRecord> written = fail(Error::cancelled());
    if (known) {
        QList<SampleSpan> spans =
            Fassung::changedFrames(m_record->pieces, pieces, m_record->changedFiles(wanted), *rate);
        // With 1000 frames, 900 to 1200 becomes 900 to 1000, while 1100 to 1200 becomes 1000 to
        // 1000 and is dropped as empty.
        for (SampleSpan& span : spans)
            span = {std::min(span.from, wanted.frames), std::min(span.to, wanted.frames)};
        spans.removeIf([](const SampleSpan& span) { return span.to <= span.from; });
        if (spans.isEmpty()) {
            wanted.voice = m_record->voice;
            // The plan can differ although no frame does. The record must then follow it, and
            // m_voice is renewed because it carries the old pieces for saveAs.
            if (wanted != *m_record) {
                static_cast<void>(wanted.save(input.own, folder));
                m_record = wanted;
                m_voice.reset();
            }
            if (!m_voice)
                m_voice = std::make_shared<VoiceFile>(file, m_gate, pieces, input.length);
            return m_voice;
        }
        // The change is prepared first and then carried out by the same finishChange that runs at
        // the start, so a run killed in between can be completed by the next.
        written = Fassung::prepareChange(*m_record, wanted, spans, input.own, folder, stop)
                      .and_then([&] { return Fassung::finishChange(input.own, folder); })
                      .and_then([](std::optional<VoiceRecord> changed) -> Result<VoiceRecord> {
                          return changed ? Result<VoiceRecord>(*changed) : fail("Die Änderung der Stimme fehlt.");
                      });
    }
    if (!written && written.error() != Error::cancelled()) // What was written in place is no longer known.
        m_record = std::nullopt;
    // A failed change in place falls back to a whole write, but a stopped one does not.
    if (!known || (!written && !stop.stop_requested()))
        written = writeWhole(std::move(wanted), input, stop);
    if (!written)
        return fail(written.error());
    m_record = std::move(*written);
    m_voice = std::make_shared<VoiceFile>(file, m_gate, pieces, input.length);
    return m_voice;
}

Result<VoiceRecord> VoiceAssembler::writeWhole(VoiceRecord wanted, const Input& input, const std::stop_token& stop)
{
    const QString file = Fassung::voiceFile(input.recordingsFolder);
    if (const Result<void> mixed = Fassung::mix(wanted.pieces, input.length, input.own, file, stop); !mixed)
        return fail(mixed.error());
    // The identity can only be taken after the mix, since it has to describe the new file. The
    // caller must hold the gate.
    wanted.voice = VoiceRecord::Identity::of(file);
    // A record that cannot be saved only costs a whole write the next time.
    static_cast<void>(wanted.save(input.own, input.recordingsFolder));
    return wanted;
}

} // namespace velisto
