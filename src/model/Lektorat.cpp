/*
 * Has an AI client suggest new wording for the script or the free takes, and writes the accepted
 * suggestions back with undo. `startLektorat` sets up a session and runs the job, whose batches
 * fill that session as they arrive. `applyLektorat` makes a backup, writes through `writeTexts`
 * and puts the changes that lead back on a stack, from which `undoLektorat` writes them through
 * the same method. Results that arrive without a session are dropped by `editLektorat`.
 */
#include "model/PrompterModel.h"

#include "ai/CharBudget.h"
#include "ai/LektoratRunner.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "platform/desktop/Wording.h"

#include <QFileInfo>

#include <algorithm>
#include <variant>

namespace velisto {

namespace {

using Source = LektoratSession::Source;

QList<LektoratInput> withText(QList<LektoratInput> inputs)
{
    inputs.removeIf([](const LektoratInput& input) { return trimmedBlanks(input.text).isEmpty(); });
    return inputs;
}

void addBatch(LektoratSession& session, const LektoratRunner::BatchResult& batch)
{
    session.fill(batch.suggestions);
    if (batch.error)
        session.fail(batch.ids, *batch.error);
    // Failed sections count as done too, so the progress moves on past a batch with an error.
    session.done += batch.ids.size();
}

/// Copies "Skript.json" to "Skript.vorher.json". After a failure the earlier copy is still there.
Result<void> backup(const OwnFolders& own, const QString& file)
{
    const QFileInfo original(file);
    // A file that does not exist yet needs no backup, and counts as success so that applying can
    // go on.
    if (!original.exists())
        return {};
    // Without an extension no dot is added: "Skript" becomes "Skript.vorher".
    const QString extension = original.suffix().isEmpty() ? QString() : "." + original.suffix();
    const QString copy = folderOf(file) + "/" + stemOf(file) + ".vorher" + extension;
    return PendingFile::copyOf(own, file, copy).and_then(&PendingFile::commit).map_error([&](const Error& error) {
        return Error{"Die Sicherung „" + fileNameOf(copy) + "“ ließ sich nicht anlegen: " + error.description};
    });
}

QString sectionCount(qsizetype count)
{
    return QString::number(count) + " Abschnitt" + (count == 1 ? "" : "e");
}

/// Follows a notice when some sections have been changed or removed in the meantime.
QString passedOverNote(qsizetype count)
{
    return count == 0 ? QString() : " Ausgelassen, weil inzwischen geändert: " + sectionCount(count) + ".";
}

} // namespace

bool PrompterModel::canLektorat() const
{
    if (busy())
        return false;
    if (mode() == PrompterMode::frei)
        return std::ranges::any_of(book().takes, [](const FreeTake& take) { return !take.text.isEmpty(); });
    return !segments().isEmpty();
}

void PrompterModel::startLektorat()
{
    if (!canLektorat())
        return;
    listening = false;
    const Result<std::shared_ptr<const AIClient>> client = aiClient();
    if (!client) {
        recorder.show(client.error().description);
        return;
    }
    if (playing())
        togglePlay();

    const Source source = mode() == PrompterMode::frei ? Source::takes : Source::script;
    const QList<LektoratInput> inputs =
        withText(source == Source::takes ? LektoratSession::inputs(book()) : LektoratSession::inputs(segments()));
    // The speaking rate is measured from the recorded takes, also when the script is being edited;
    // the assumed rate stands in when they yield none.
    LektoratSession session(source, inputs, CharBudget::measuredCPS(book().takes).value_or(CharBudget::assumedCPS));
    session.total = inputs.size();
    session.provider = (*client)->provider();
    session.modelName = (*client)->model();
    // The session has to be in place before the job starts, because the batches are entered into
    // it.
    lektorat = session;
    lektoratError = {};
    runLektorat(*client, {inputs, session.cps, aiStyle(), videoURL()});
}

void PrompterModel::runLektorat(std::shared_ptr<const AIClient> client, const LektoratRunner::Order& order)
{
    // The handler changes the session and the error property, so it goes through the job's relay
    // instead of being called directly from the job.
    const auto onBatch = m_lektoratTask.relay([this](const LektoratRunner::BatchResult& batch) {
        editLektorat([&](LektoratSession& session) { addBatch(session, batch); });
        if (batch.error)
            lektoratError = *batch.error;
    });
    const auto run = [client = std::move(client), order, onBatch](const std::stop_token& stop) {
        LektoratRunner::run(*client, order, onBatch, stop);
        // The suggestions have all gone through `onBatch`; the job merely needs some value to
        // finish with.
        return std::monostate();
    };
    lektoratRunning = true;
    m_lektoratTask.start(run, [this](std::monostate) { lektoratRunning = false; });
}

void PrompterModel::editLektorat(const std::function<void(LektoratSession&)>& change)
{
    lektorat.edit([&](std::optional<LektoratSession>& session) {
        if (session)
            change(*session);
    });
}

void PrompterModel::cancelLektorat()
{
    m_lektoratTask.cancel();
    // Set here, without counting on the completion handler of a cancelled job.
    lektoratRunning = false;
}

void PrompterModel::closeLektorat()
{
    cancelLektorat();
    lektorat = std::nullopt;
    lektoratError = {};
}

void PrompterModel::forgetLektorat()
{
    closeLektorat();
    lektoratUndo = {};
}

// Writes the accepted suggestions. Without any, it just closes the session. On a failure, or when
// none of the sections could be changed, the session stays open with the error, so the suggestions
// are not lost.
void PrompterModel::applyLektorat()
{
    if (!lektorat())
        return;
    const Source source = lektorat()->source;
    const QList<TextChange> accepted = lektorat()->accepted();
    if (accepted.isEmpty()) {
        closeLektorat();
        return;
    }

    flushBook(); // The backup is of the book as it is.
    // The texts are written only after the backup has succeeded; a failed backup ends the chain
    // with its own error.
    const auto back = backup(ownFolders(), source == Source::takes ? freeStore().bookFile() : fileURL()).and_then([&] {
        return writeTexts(source, accepted, NewerText::replace);
    });
    if (!back || back->isEmpty()) {
        lektoratError = back ? "Die übernommenen Abschnitte gibt es so nicht mehr." : back.error().description;
        return;
    }
    lektoratUndo.edit([&](QList<LektoratUndo>& stack) { stack.append({source, *back}); });
    closeLektorat();
    // Counts what was really written. With 5 accepted and 4 written, the notice speaks of "4
    // Abschnitte" and adds "1 Abschnitt" as passed over.
    recorder.show(sectionCount(back->size())
                  + localWording(" übernommen. Rückgängig: Sprechertext > Lektorat rückgängig (⌥⌘Z).")
                  + passedOverNote(accepted.size() - back->size()));
}

void PrompterModel::undoLektorat()
{
    if (lektoratUndo().isEmpty())
        return;
    const LektoratUndo last = lektoratUndo().last();
    const Result<QList<TextChange>> restored = writeTexts(last.source, last.changes, NewerText::keep);
    if (!restored) {
        message = restored.error().description;
        return;
    }
    // Removed only after the write has succeeded, so a failed undo can be tried again. An undo
    // that found nothing to restore is used up as well.
    lektoratUndo.edit([](QList<LektoratUndo>& stack) { stack.removeLast(); });
    recorder.show((restored->isEmpty() ? "Nichts rückgängig gemacht." : "Lektorat rückgängig gemacht.")
                  + passedOverNote(last.changes.size() - restored->size()));
}

// Applies the changes to script or takes, saves, and returns the changes that lead back, which may
// be fewer than were asked for. If none could be applied, the result is empty and nothing is
// saved.
Result<QList<TextChange>> PrompterModel::writeTexts(Source source, const QList<TextChange>& changes,
                                                    NewerText newerText)
{
    // Both writers report a failure in `message`, which the panel hides.
    const auto failure = [this, earlier = message()] {
        // Moves the writer's text from `message` into the returned error and puts back the message
        // that stood there before the write.
        const QString description = message();
        message = earlier;
        return fail(description);
    };

    if (source == Source::script) {
        if (fileURL().isEmpty())
            return fail("Der Sprechertext hat noch keine Datei.");
        // A copy is changed, and it goes to `commit` only if a change took effect.
        Script script = segments();
        const QList<TextChange> back = applyChanges(script, changes, newerText);
        if (!back.isEmpty() && !commit(script, fileURL()))
            return failure();
        return back;
    }

    const TakeBook before = book();
    QList<TextChange> back;
    book.edit([&](TakeBook& edited) { back = applyChanges(edited, changes, newerText); });
    if (!back.isEmpty() && !saveBook()) {
        // Takes are edited in place, so after a failed save the earlier book is put back;
        // otherwise the takes would show texts that the caller reports as not written.
        book = before;
        return failure();
    }
    return back;
}

} // namespace velisto
