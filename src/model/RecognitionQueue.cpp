/*
 * Turns the speech of recorded takes into text. A request marks takes in the book and starts a
 * timer; its tick makes sure of the speech model and hands the first queued take to the
 * transcriber, whose result goes into the book before the next take follows. m_queue holds the
 * order and m_textAtRequest the same ids, so both have to change together. Takes are carried
 * across the asynchronous steps by id, because the book can change in between.
 */
#include "model/RecognitionQueue.h"

#include "platform/desktop/Panels.h"
#include "platform/desktop/Wording.h"

namespace velisto {

namespace {

using Status = FreeTake::Status;

constexpr auto downloadNotice = "Lade das deutsche Sprachmodell …";

Alert downloadQuestion()
{
    return {
        .message = "Deutsches Sprachmodell fehlt",
        .detail = localWording(
            "Für die Spracherkennung auf dem Gerät lädt macOS einmalig das deutsche Sprachmodell (dafür braucht es Netz). Danach läuft die Erkennung ohne Netz."),
        .buttons = {"Laden", "Später"},
        .unasked = true};
}

Error modelDeclined()
{
    return Transcriber::Problem::noModel("Sprachmodell nicht geladen – Text später mit „Alle neu erkennen“ holen.");
}

Error modelUnavailable()
{
    return Transcriber::Problem::noModel(localWording(
        "Deutsche Spracherkennung ohne Netz ist auf diesem Mac nicht eingerichtet. Schalte unter Systemeinstellungen → Tastatur → Diktat das Diktat für Deutsch ein."));
}

// Leaves the take's text as it is, so a failed recognition loses nothing that was there before.
void markFailed(FreeTake& take, const Error& error)
{
    take.status = Status::fehler;
    take.fehler = error.description;
}

} // namespace

RecognitionQueue::RecognitionQueue(Property<TakeBook>& book, Transcriber& transcriber, Panels& panels, Host host)
    : m_book(book)
    , m_transcriber(transcriber)
    , m_panels(panels)
    , m_host(std::move(host))
{
    // With no interval set, the timer fires once control is back in the event loop. Starting it
    // again before that still gives a single tick, so a request for many takes leads to one
    // next().
    m_start.setSingleShot(true);
    m_start.callOnTimeout([this] { next(); });
}

void RecognitionQueue::request(const std::function<bool(const FreeTake&)>& isWanted)
{
    m_book.edit([&](TakeBook& book) {
        for (FreeTake& take : book.takes) {
            if (!isWanted(take))
                continue;
            take.status = Status::laeuft;
            take.fehler.reset();
            // A take that is already queued keeps its place, but its remembered text is renewed:
            // what was typed before the latest request may be replaced by the result.
            if (!m_textAtRequest.contains(take.id))
                m_queue.append(take.id);
            m_textAtRequest[take.id] = take.text;
            m_start.start();
        }
    });
}

void RecognitionQueue::adoptOrphans()
{
    // The request has to come first. It enters its takes in m_textAtRequest, so they are no longer
    // orphans, and the reset then reaches just those with typed text.
    request([this](const FreeTake& take) { return isOrphan(take) && !take.hasTypedText(); });
    resetOrphans();
}

void RecognitionQueue::resetOrphans()
{
    m_book.edit([this](TakeBook& book) {
        for (FreeTake& take : book.takes) {
            if (isOrphan(take))
                take.status = Status::wartet;
        }
    });
}

void RecognitionQueue::clear()
{
    // A timer tick or model answer still to come finds the queue empty and starts nothing.
    // m_awaitsModel stays untouched, since that answer resets it.
    m_transcriber.cancel();
    m_queue.clear();
    m_textAtRequest.clear();
}

bool RecognitionQueue::isOrphan(const FreeTake& take) const
{
    return take.status == Status::laeuft && !m_textAtRequest.contains(take.id);
}

const FreeTake* RecognitionQueue::firstWaiting()
{
    while (!m_queue.isEmpty()) {
        if (const FreeTake* take = m_book().find(m_queue.first()))
            return take;
        m_textAtRequest.remove(m_queue.takeFirst());
    }
    return nullptr;
}

void RecognitionQueue::next()
{
    if (m_awaitsModel || m_transcriber.isTranscribing() || !firstWaiting())
        return;
    // Set before the call, because the answer can come at once, from within ensureSpeechModel.
    // While it is set, further ticks end above, so a request made during the download opens no
    // second question.
    m_awaitsModel = true;
    ensureSpeechModel([this](const Result<void>& model) {
        m_awaitsModel = false;
        if (!model)
            failAll(model.error());
        else if (const FreeTake* take = firstWaiting())
            recognize(*take);
    });
}

void RecognitionQueue::ensureSpeechModel(const std::function<void(Result<void>)>& done)
{
    const Transcriber::ModelState state = m_transcriber.modelState();
    if (state == Transcriber::ModelState::ready) {
        done({});
    } else if (state == Transcriber::ModelState::unavailable) {
        done(fail(modelUnavailable()));
    } else if (!m_panels.confirm(downloadQuestion())) {
        done(fail(modelDeclined()));
    } else {
        m_host.show(downloadNotice);
        // At 40 percent this reads "Lade das deutsche Sprachmodell … 40 %"; the last percent sign
        // has no number after it and stays as text.
        const auto progress = [this](int percent) { m_host.show(QString("%1 %2 %").arg(downloadNotice).arg(percent)); };
        m_transcriber.downloadModel(progress, done);
    }
}

void RecognitionQueue::recognize(const FreeTake& take)
{
    const FreeStore store = m_host.store();
    QStringList files;
    QList<double> durations;
    // Files and durations grow together, so the same index means the same piece in both. One
    // unreadable piece fails the whole take, and the timer, not a direct call, moves on to the
    // next one.
    for (const AudioPiece& piece : take.teile) {
        const Result<double> duration = store.duration(piece.datei);
        if (!duration) {
            finishFirst(take.teile, {}, fail(duration.error()));
            m_start.start();
            return;
        }
        files.append(*store.pathOf(piece.datei));
        durations.append(*duration);
    }
    // The pieces are captured as a copy, so that finishFirst can tell whether the take in the book
    // still consists of what was transcribed.
    m_transcriber.transcribe(files, [this, pieces = take.teile, durations](const Result<QList<Transcript>>& heard) {
        finishFirst(pieces, durations, heard);
        next(); // At once, so that the model stays loaded.
    });
}

void RecognitionQueue::finishFirst(const QList<AudioPiece>& pieces, const QList<double>& durations,
                                   const Result<QList<Transcript>>& heard)
{
    const QUuid id = m_queue.first();
    const FreeTake* current = m_book().find(id);
    // Has to be worked out before the remembered text is removed below. If the text was "A" at the
    // request and is "B" now, "B" stays and the take still becomes `fertig`; if it is still "A",
    // the result replaces it.
    const bool wasTypedMeanwhile = current && current->hasTypedText() && current->text != m_textAtRequest[id];
    if (current && current->teile != pieces && !wasTypedMeanwhile)
        return; // It has been merged, and stays first to be recognised as it is now.

    m_textAtRequest.remove(m_queue.takeFirst());
    if (!current)
        return;
    m_book.edit([&](TakeBook& book) {
        FreeTake& take = *book.find(id);
        take.status = Status::fertig;
        if (!heard)
            markFailed(take, heard.error());
        else if (!wasTypedMeanwhile)
            take.adopt(*heard, durations);
    });
    if (!heard)
        m_host.show(heard.error().description);
    else
        m_host.heard(pieces);
    m_host.save();
}

void RecognitionQueue::failAll(const Error& error)
{
    m_host.show(error.description);
    if (!firstWaiting())
        return;
    // Covers every queued take still in the book, not just the first. The queue is cleared
    // afterwards, because m_textAtRequest decides here which takes are meant.
    m_book.edit([&](TakeBook& book) {
        for (FreeTake& take : book.takes) {
            if (m_textAtRequest.contains(take.id))
                markFailed(take, error);
        }
    });
    clear();
    m_host.save();
}

} // namespace velisto
