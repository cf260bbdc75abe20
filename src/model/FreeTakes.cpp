/*
 * Keeps the free takes of a project: it loads and saves the book, adds recordings, and edits,
 * deletes, restores, plays and exports takes. Changes go through `book.edit` and are then handed
 * to the book writer, at once or delayed; both ways end in `reportSaving`, which sets `message`
 * and remembers whether the last save failed. New takes are saved before their recognition is
 * requested. Deleting with undo wraps `deleteTake` and `restoreTake` in a command. Before the
 * folder is left or the program quits, the book has to be flushed.
 */
#include "model/PrompterModel.h"

#include "base/Paths.h"
#include "core/FormatTime.h"

#include <QFile>
#include <QSet>

namespace velisto {

namespace {

// Holds a full copy of the take, since after the deletion the book no longer has one to restore
// from. `redo` renews the copy, so a text corrected between an undo and a redo survives the next
// undo.
class DeleteTakeStep : public QUndoCommand {
public:
    DeleteTakeStep(PrompterModel& model, const FreeTake& take)
        : QUndoCommand("Take löschen")
        , m_model(model)
        , m_take(take)
    {}

    void redo() override
    {
        // The take may have changed since it was put back.
        if (const FreeTake* take = m_model.book().find(m_take.id))
            m_take = *take;
        m_model.deleteTake(m_take.id);
    }

    void undo() override { m_model.restoreTake(m_take); }

private:
    PrompterModel& m_model;
    FreeTake m_take;
};

QString saveFailure(const Error& error)
{
    return "Takes ließen sich nicht speichern: " + error.description;
}

QString keptAs(const QString& copy)
{
    return " Sie ist als „" + fileNameOf(copy) + "“ aufgehoben.";
}

} // namespace

FreeStore PrompterModel::freeStore() const
{
    return FreeStore::inside(recordingsFolder(), ownFolders());
}

RecognitionQueue::Host PrompterModel::recognitionHost()
{
    // The store is asked for through a function, not handed over once, so the queue gets the one
    // for the folder that is current at the time of the call.
    return {.store = [this] { return freeStore(); },
            .save = [this] { saveBook(); },
            .show = [this](const QString& notice) { recorder.show(notice); },
            .heard =
                [this](const QList<AudioPiece>& pieces) {
                    for (const AudioPiece& piece : pieces)
                        recorder.textArrived(piece.datei);
                }};
}

void PrompterModel::followCurrentTake()
{
    // The start belongs to the take, the end does not: with takes at 2–5 s and 5–8 s, time 5
    // selects the second. In a gap between takes the result is empty.
    const auto isUnderFilmTime = [time = clock.time()](const FreeTake& take) {
        return take.start <= time && time < take.ende;
    };
    const auto current = std::ranges::find_if(book().takes, isUnderFilmTime);
    currentTakeID = current == book().takes.end() ? std::nullopt : std::optional(current->id);
}

void PrompterModel::loadBook()
{
    // All of this refers to the book being replaced. An undo step left over, for example, would
    // put a take of the old project into the new book.
    m_recognitions.clear();
    m_clipAssembly.cancel();
    clipPlayer.stop();
    takeUndo.clear();
    replaceTakeID = std::nullopt;

    const Result<TakeBook> stored = freeStore().load();
    // An unreadable file gives an empty book. That is why the file is set aside below, before a
    // later save writes the empty book in its place.
    book = stored.value_or(TakeBook());
    m_recognitions.resetOrphans();
    // A book may still turn up, when the disk that holds it is plugged in.
    m_bookWriter.expectFile(!QFile::exists(freeStore().bookFile()));
    m_bookUnsaved = false; // Whatever became of the books handed over before.
    if (stored)
        return;
    const Result<QString> copy = keepAside(ownFolders(), freeStore().bookFile(), [] { return Aside::unreadable; });
    m_bookWriter.expectFile(!copy);
    message = "„takes.json“ ließ sich nicht lesen: " + stored.error().description
              + (copy && !copy->isEmpty() ? keptAs(*copy) : "");
}

bool PrompterModel::saveBook()
{
    return reportSaving(m_bookWriter.saveNow(freeStore(), book()));
}

void PrompterModel::saveBookSoon()
{
    m_bookWriter.saveLater(freeStore(), book(), [this](const BookWriter::Written& written) { reportSaving(written); });
}

void PrompterModel::leaveBookFolder()
{
    // The recorder stops first, so whatever that still changes in the book comes before the flush.
    recorder.stop(Recorder::Sync::yes);
    flushBook();
}

// Returns the reason why the book could not be saved, or an empty string when nothing is unsaved.
// If the flush leaves the book unsaved, it makes one more attempt and reports that result.
QString PrompterModel::saveBookBeforeQuitting()
{
    flushBook();
    if (!m_bookUnsaved)
        return {};
    const BookWriter::Written written = m_bookWriter.saveNow(freeStore(), book());
    reportSaving(written);
    return written.saved ? QString() : written.saved.error().description;
}

bool PrompterModel::reportSaving(const BookWriter::Written& written)
{
    m_bookUnsaved = !written.saved;
    // If a copy was kept and the save failed as well, the failure is set second and is the message
    // that stays.
    if (!written.keptCopy.isEmpty())
        message = "„takes.json“ war beim Öffnen nicht zu lesen." + keptAs(written.keptCopy);
    if (!written.saved)
        message = saveFailure(written.saved.error());
    return written.saved.has_value();
}

// Takes charge of the recorded file: if the book refuses the recording, the file is deleted and
// the result is false. A pending replacement is dropped only once a take has really been replaced,
// so a refused recording leaves it in force for the next try.
bool PrompterModel::addFreeTake(const QString& file, const Take& recording)
{
    std::optional<TakeBook::Added> added;
    book.edit([&](TakeBook& edited) { added = edited.addRecorded(recording, fileNameOf(file), replaceTakeID()); });
    if (!added) {
        QFile::remove(file);
        return false;
    }
    if (added->replaced)
        replaceTakeID = std::nullopt;
    m_recognitions.adoptOrphans();
    saveBook();
    transcribe(added->take.id);
    return true;
}

// Adds a batch with one edit and at most one save, and without replacing a take. The result runs
// parallel to `recordings`: if the second of three is refused, it is {true, false, true} and the
// second file is deleted.
std::vector<bool> PrompterModel::addFreeTakes(const std::vector<std::pair<QString, Take>>& recordings)
{
    std::vector<bool> kept;
    QSet<QUuid> added;
    book.edit([&](TakeBook& edited) {
        for (const auto& [file, recording] : recordings) {
            const std::optional<TakeBook::Added> take = edited.addRecorded(recording, fileNameOf(file), std::nullopt);
            kept.push_back(take.has_value());
            if (take)
                added.insert(take->take.id);
        }
    });
    for (size_t index = 0; index < recordings.size(); ++index) {
        if (!kept[index])
            QFile::remove(recordings[index].first);
    }
    if (added.isEmpty())
        return kept;
    m_recognitions.adoptOrphans();
    saveBook();
    m_recognitions.request([&](const FreeTake& take) { return added.contains(take.id); });
    return kept;
}

void PrompterModel::transcribe(QUuid id)
{
    m_recognitions.request([&](const FreeTake& take) { return take.id == id; });
}

void PrompterModel::retranscribeAll()
{
    m_recognitions.request([](const FreeTake&) { return true; });
}

void PrompterModel::setTakeText(QUuid id, const QString& text)
{
    book.edit([&](TakeBook& edited) { edited.setText(id, text); });
    saveBookSoon();
}

void PrompterModel::mergeTakeWithNext(QUuid id)
{
    if (!book().after(id))
        return;
    book.edit([&](TakeBook& edited) { edited.mergeWithNext(id); });
    m_recognitions.adoptOrphans();
    saveBook();
}

void PrompterModel::seekToTake(QUuid id)
{
    if (const FreeTake* take = book().find(id))
        seek(take->start);
}

void PrompterModel::rerecord(QUuid id)
{
    const FreeTake* take = book().find(id);
    if (!take)
        return;
    // Copied out here, so that nothing below depends on the pointer into the book staying valid
    // while mode, playback and recorder change.
    const double start = take->start;
    mode = PrompterMode::frei;
    if (playing())
        togglePlay();
    seek(start);
    // Set before the recorder is switched on, and left set if that fails.
    replaceTakeID = id;
    if (recorder.isOff())
        toggleRecording();
    if (recorder.isOff())
        return; // It has said why it did not start.
    recorder.show("Bereit ab " + formatTime(start, true)
                  + ": Video starten, sprechen, anhalten – der neue Take ersetzt den alten.");
}

void PrompterModel::deleteTake(QUuid id)
{
    if (replaceTakeID() == id)
        replaceTakeID = std::nullopt;
    // The neighbour is looked up while the take is still in the book. The following take is
    // preferred, then the one before; deleting the last of three selects the second, and deleting
    // the only one clears the selection.
    if (selectedTakeID() == id) {
        const FreeTake* neighbour = book().after(id) ? book().after(id) : book().before(id);
        selectedTakeID = neighbour ? std::optional(neighbour->id) : std::nullopt;
    }
    book.edit([&](TakeBook& edited) { edited.remove(id); });
    saveBook();
}

void PrompterModel::deleteTakeUndoably(QUuid id)
{
    if (const FreeTake* take = book().find(id))
        takeUndo.push(new DeleteTakeStep(*this, *take));
}

// Puts the take back under its old id, so the selection and earlier undo steps find it again. A
// replacement that `deleteTake` dropped is not set again.
void PrompterModel::restoreTake(const FreeTake& take)
{
    book.edit([&](TakeBook& edited) { edited.add(take, take.id); });
    m_recognitions.resetOrphans();
    saveBook();
    selectedTakeID = take.id;
}

void PrompterModel::exportBook(const QString& target, std::function<void(Result<qsizetype>)> done)
{
    // Store and book are captured as values, so the export writes the book as it was at the start,
    // whatever is edited meanwhile.
    const auto write = [store = freeStore(), book = book(), target](const std::stop_token& stop) {
        return store.exportTo(book, target, stop);
    };
    m_bookExport.start(write, std::move(done));
}

void PrompterModel::playTake(QUuid id)
{
    const FreeTake* take = book().find(id);
    // Stays empty for an unknown take as well as for a book without a sample rate; in both cases
    // nothing is played.
    const std::optional<double> rate = take ? freeStore().sampleRate(book()) : std::nullopt;
    if (!rate)
        return;
    const auto assemble = [take = *take, rate = *rate, store = freeStore()](const std::stop_token&) {
        return TakeBook::clip(take, rate, store.loader(rate));
    };
    m_clipAssembly.start(assemble, [this, rate = *rate](Result<std::vector<float>> samples) {
        if (samples)
            clipPlayer.play(std::move(*samples), rate);
        else
            recorder.show("Abspielen fehlgeschlagen: " + samples.error().description);
    });
}

} // namespace velisto
