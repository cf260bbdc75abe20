/*
 * Turns microphone samples and ticks of the film clock into takes, and takes into files. A start
 * passes the question of microphone access and then sets up m_run. From there each update feeds
 * the core, queues the closed takes for saving and copies the open one into its draft, until stop
 * closes what is left. All writing goes through the queue m_writes, in which a draft's writes come
 * before the closing of its take, and the results come back as notices and callbacks. The jobs
 * hold what they need themselves, since the run may be over before they are done.
 */
#include "recording/Recorder.h"

#include "base/Numbers.h"
#include "base/Paths.h"
#include "core/FormatTime.h"
#include "platform/desktop/Wording.h"
#include "recording/AudioFiles.h"
#include "recording/FreeStore.h"

#include <QDir>
#include <QPointer>

namespace velisto {

namespace {

constexpr auto systemDefault = "Systemstandard";
/// How often the open take goes to its file, so that a program that is killed loses less than a second of it.
constexpr Seconds draftInterval{0.5};
/// The recovered takes that the notice names one by one.
constexpr qsizetype shownRecoveries = 3;
const QString unsecuredNotice = "Der Take wird bis zum Ende der Aufnahme nicht mehr laufend gesichert; was schon "
                                "gesichert ist, bleibt erhalten.";

QString takeFolder(const QString& recordings, bool freeMode)
{
    return freeMode ? FreeStore::inside(recordings).folder : recordings;
}

/// From film time 0:00.
QString readingTakeLength(const Take& take)
{
    // A take whose sound begins at 0.3 s gets its length alone; one that begins at 2 s also gets
    // the note about the silence before it.
    constexpr double noticeableSilence = 0.5;
    const QString lateStart = ", Ton ab " + formatTime(take.firstAudio, true) + ", davor Stille";
    return formatTime(take.duration()) + (take.firstAudio > noticeableSilence ? lateStart : "");
}

QString readingTakeNotice(const Take& take, const QString& file)
{
    return "Gespeichert: " + fileNameOf(file) + " (" + readingTakeLength(take) + ")";
}

QString freeTakeSpan(const Take& take)
{
    // Unlike the length of a reading take, that of a free take counts from its first sound: sound
    // from 12 s with a duration of 5 s gives 12 to 17 s.
    return formatTime(take.firstAudio, true) + "–" + formatTime(take.firstAudio + take.duration(), true);
}

QString freeTakeNotice(const Take& take)
{
    return "Take " + freeTakeSpan(take) + " gespeichert, Text wird erkannt …";
}

QString recoveredNotice(const TakeFile::Recovered& recovered, bool freeMode)
{
    const QString missing = recovered.recordMissing ? " Die Angabe, wo das Mikrofon aufnahm, fehlt ihm: "
                                                          + recovered.recordMissing->description
                                                    : QString();
    return stemOf(recovered.file) + " nach einem Absturz wiederhergestellt ("
           + (freeMode ? freeTakeSpan(recovered.take) : readingTakeLength(recovered.take)) + ")." + missing;
}

// The pointer leads into the given list and is good only while that list lives unchanged; it is
// null when no input has the uid.
const AudioInput* findInput(const QList<AudioInput>& inputs, const QString& uid)
{
    const auto input = std::ranges::find(inputs, uid, &AudioInput::uid);
    return input == inputs.end() ? nullptr : &*input;
}

} // namespace

// The run and its queued writes hold this together, so it lives until the last of them is done.
// After making it, the main thread touches only queued, which is atomic for that reason.
struct Recorder::LiveDraft {
    const OwnFolders own;
    const QString name;
    const QString folder;
    const double sampleRate;
    const double firstAudio;
    std::optional<TakeFile::Draft> file;
    /// Then the take is written as a whole when it is closed, as if it had no draft. What the draft holds stays until
    /// the take is on the disk, so that a program that dies meanwhile leaves it.
    bool failed = false;
    /// A write into it waits or runs.
    std::atomic<bool> queued = false;

    /// The failure, when the draft fails now.
    std::optional<Error> write(const TakeFile::Changes& changes)
    {
        // A draft that has failed stays quiet from then on, so its failure is returned once and
        // not with every later write.
        if (failed)
            return std::nullopt;
        if (!file) {
            Result<TakeFile::Draft> begun = TakeFile::Draft::begin(own, folder, name, sampleRate, firstAudio);
            if (!begun) {
                failed = true;
                return begun.error();
            }
            file.emplace(std::move(*begun));
        }
        if (const Result<void> written = file->write(changes); !written) {
            failed = true;
            return written.error();
        }
        return std::nullopt;
    }

    // Empty when the draft cannot become the take: it was never begun, has failed, fails now, or
    // lies in another folder than the one the take now belongs in, as after a change of project.
    // The caller then writes the whole take itself.
    std::optional<QString> finish(const Take& take, const TakeFile::Changes& unwritten, const QString& finalName,
                                  const QString& finalFolder)
    {
        if (!failed && file && folder == finalFolder) {
            if (const Result<QString> finished = file->finish(take, finalName, unwritten))
                return *finished;
        }
        failed = true;
        return std::nullopt;
    }

    /// Once the take has been written elsewhere.
    void discard()
    {
        if (file)
            file->discard();
    }
};

Recorder::Recorder(SettingsStore& settings, const HostClock& clock, Microphones& microphones)
    : deviceUID(this, settings, "rec.deviceUID")
    , m_clock(clock)
    , m_microphones(microphones)
{
    followInputs();
    connect(&microphones, &Observable::changed, this, &Recorder::followInputs);
}

QString Recorder::defaultFolder()
{
    return QDir::home().filePath("Documents/Velisto/Aufnahmen");
}

void Recorder::followInputs()
{
    // Names are added and never removed, so that startEngine can still name an input that has been
    // unplugged.
    for (const AudioInput& input : m_microphones.inputs())
        m_knownNames.insert(input.uid, input.name);
    inputs = m_microphones.inputs();
}

QString Recorder::deviceName() const
{
    const AudioInput* const input = findInput(inputs(), deviceUID());
    return input ? input->name : systemDefault;
}

QList<AudioInput> Recorder::deviceChoices() const
{
    QList<AudioInput> choices = inputs();
    choices.prepend({{}, systemDefault});
    // The default above has an empty uid, so an empty choice is found here. Only a chosen input
    // that is unplugged gets the extra entry, and the choice stays visible.
    if (!findInput(choices, deviceUID()))
        choices.append({deviceUID(), "Nicht angeschlossen"});
    return choices;
}

// A run

void Recorder::start()
{
    if (!isOff())
        return;
    // Comes before anything that can show a notice, so that it takes away the waiting notice of an
    // earlier run and not one of this run.
    speakerActed();
    m_noticeLine.runStarted();
    const Microphones::Access access = m_microphones.access();
    if (access != Microphones::Access::notDetermined) {
        accessAnswered(access == Microphones::Access::authorized);
        return;
    }
    state = State::waitingForPermission;
    // The answer may come late. It counts only if the recorder still exists and still waits; a
    // stop in between has set the state to off.
    m_microphones.requestAccess([self = QPointer(this)](bool granted) {
        if (self && self->state() == State::waitingForPermission)
            self->accessAnswered(granted);
    });
}

void Recorder::accessAnswered(bool granted)
{
    micDenied = !granted;
    if (granted)
        startEngine();
    // Without a run, access was denied or startEngine has failed and shown why. turnOff then calls
    // onStopped, so that this start ends like any other.
    if (!m_run) {
        turnOff();
        return;
    }
    state = State::on;
    if (onStarted)
        onStarted();
}

void Recorder::startEngine()
{
    // Checked before the microphone is opened, so that a run without a folder for its takes ends
    // before it records anything.
    if (const Result<void> ready = TakeFile::prepareFolder(ownFolders(), takeFolder(folder(), freeMode)); !ready) {
        showFailure(ready.error().description);
        return;
    }
    if (!deviceUID().isEmpty() && !findInput(inputs(), deviceUID()))
        show("„" + m_knownNames.value(deviceUID(), deviceUID())
             + "“ ist nicht da, nehme mit dem Standard-Mikrofon auf.");

    // Throws away what an earlier capture may have left. It has to happen before the new capture
    // fills the same inbox, or old sound would get into the new run.
    m_inbox.drain();
    auto mic = m_microphones.capture(deviceUID(), m_inbox, [this](const Error& error) { captureFailed(error); });
    if (!mic) {
        showFailure("Mikrofon ließ sich nicht starten: " + mic.error().description);
        return;
    }
    // Read now because the next statement moves the capture away before it sets up the core, which
    // needs the rate.
    const double sampleRate = (*mic)->sampleRate();
    m_run = Run{.mic = std::move(*mic),
                .core = {sampleRate, freeMode},
                .log = std::make_shared<RunLog>(RunLog{freeMode, false, {}}),
                .lastDraft = m_clock.now()};
}

void Recorder::update(double filmTime, bool playing)
{
    if (!m_run)
        return;
    const HostTime now = m_clock.now();
    // The samples go in before the tick, so that the core can already place them by this tick's
    // snapshot. Closed takes are saved before the open one is written, because save hands the
    // draft and its unwritten changes to the take they belong to; the other way round, the changes
    // of a new take would mix with those of the old one.
    const float peak = takeInAudio();
    save(m_run->core.tick({now, filmTime, playing}));
    writeOpenTake(now);

    meter.update(peak, now);
    watchSilence(peak, playing, now);
    writing = playing;
    const double seconds = m_run->core.writtenSeconds();
    // 0.4 s written gives 0.1, which tells a take that has just begun from none, and 3.7 s gives
    // 3.
    takeSeconds = seconds > 0 ? std::max(std::floor(seconds), 0.1) : 0;
}

/// Returns the peak of what has been captured since the last call.
float Recorder::takeInAudio()
{
    AudioInbox::Contents captured = m_inbox.drain();
    for (SampleRun& run : captured.items)
        m_run->core.add(std::move(run));
    return captured.peak;
}

void Recorder::watchSilence(float peak, bool playing, HostTime now)
{
    warnOfSilence(m_run->silence.update(peak, playing, now, [this] {
        // The answer may arrive after the run has ended, so the run is tested again before its
        // silence watch is told.
        m_run->mic->askWhetherMuted([this](bool muted) {
            if (m_run)
                warnOfSilence(m_run->silence.answered(muted));
        });
    }));
    // Any peak above zero takes the marks back. The notice is left to its own timer.
    if (peak > 0) {
        micSilent = false;
        micUnmuted = false;
    }
}

void Recorder::warnOfSilence(SilenceWatch::Alarm alarm)
{
    switch (alarm) {
    case SilenceWatch::Alarm::none:
        return;
    case SilenceWatch::Alarm::silent:
        show(
            "„" + deviceName()
            + localWording(
                "“ liefert nur Stille. Ist Velisto unter Systemeinstellungen > Datenschutz & Sicherheit > Mikrofon erlaubt?"));
        break;
    case SilenceWatch::Alarm::notMuted:
        show("„" + deviceName()
             + "“ liefert nur Stille, obwohl der Tonserver es nicht als stummgeschaltet meldet. Ist das richtige "
               "Mikrofon gewählt und angeschlossen?");
        micUnmuted = true;
        break;
    case SilenceWatch::Alarm::muted:
        show(
            "Der Tonserver meldet „" + deviceName()
            + "“ als stummgeschaltet. Schalte es in den Toneinstellungen wieder ein, sonst bleibt die Aufnahme still.");
        break;
    }
    micSilent = true;
}

void Recorder::markRewind()
{
    // The core starts the new take with the first snapshot after this moment, so waiting sound
    // that falls to earlier snapshots still goes to the old take.
    if (m_run)
        m_run->core.markRewind(m_clock.now());
}

void Recorder::stop(Sync sync)
{
    if (m_run) {
        // The capture ends first, then the last samples are fetched, then the core closes the
        // take. The run goes last, because save still needs its log and its draft.
        m_run->mic.reset();
        takeInAudio();
        save(m_run->core.finish(m_clock.now()));
        m_run.reset();
    }
    // Also reached without a run, while the question of access is open; the answer is then ignored
    // when it comes.
    if (!isOff())
        turnOff();
    if (sync == Sync::yes)
        finishWrites();
}

void Recorder::turnOff()
{
    state = State::off;
    writing = false;
    meter.reset();
    takeSeconds = 0;
    micSilent = false;
    micUnmuted = false;
    // Called last, so that the callback finds the recorder already off and its marks reset.
    if (onStopped)
        onStopped();
}

void Recorder::captureFailed(const Error& error)
{
    // Needs a run. The log is held here because stop ends the run while its takes are still being
    // written, and their reports go into this log.
    const std::shared_ptr<RunLog> log = m_run->log;
    if (onLost)
        onLost();
    stop();
    const QString ended = error.description + " Aufnahme beendet.";
    showUntilNextAction(ended);
    // Meanwhile a success cannot replace the notice, but a failed save can, with one that clears
    // itself. So once the writes are reported, the notice is shown again with what became of the
    // sound. A failure counts before a success, and if no take was reported, the first notice
    // stays.
    afterWrites([this, log, error, ended, actions = m_noticeLine.actions()] {
        if (m_noticeLine.actions() != actions) // The speaker has gone on.
            return;
        if (!log->failure.isEmpty())
            showUntilNextAction(ended + ' ' + log->failure);
        else if (log->savedAny)
            showUntilNextAction(error.description + " Aufnahme beendet, bisheriger Ton ist gespeichert.");
    });
}

// Saving

QString Recorder::nameOf(const Take& take) const
{
    // The host clock tells the age of the take and the wall clock the date: a take begun 90 s ago
    // has an age of 90000 ms, so one closed at 14:31:30 is named for 14:30:00.
    const auto age = rounded<qint64>((m_clock.now() - take.startHost).count() * 1000);
    return AudioFiles::takeName(QDateTime::currentDateTime().addMSecs(-age));
}

// Needs a run. Folders, name and the sections spoken again are asked for here and not in the job,
// so that a change of project or the end of the run does not alter them for a take that is still
// waiting.
void Recorder::save(std::vector<Take> takes)
{
    const std::shared_ptr<RunLog>& log = m_run->log;
    for (Take& closed : takes) {
        const auto take = std::make_shared<const Take>(std::move(closed));
        // Only the first take that is closed after a draft was written can be the take of that draft.
        m_writes.start(
            [take, draft = std::exchange(m_run->draft, nullptr), unwritten = std::exchange(m_run->unwritten, {}),
             name = nameOf(*take), target = takeFolder(folder(), log->freeMode), own = ownFolders(),
             refuge = takeFolder(defaultFolder(), log->freeMode)](const std::stop_token&) {
                if (draft) {
                    if (const std::optional<QString> file = draft->finish(*take, unwritten, name, target))
                        return TakeFile::Outcome{*file, {}};
                }
                TakeFile::Outcome outcome = TakeFile::save(own, *take, name, target, refuge);
                // The draft goes only when the take is in a file. Otherwise it stays as the one
                // copy on the disk, from which recoverTakes can still make a take.
                if (draft && !outcome.file.isEmpty())
                    draft->discard();
                return outcome;
            },
            [this, take, log, again = spokenAgain ? spokenAgain() : TakeFile::SpokenAgain{}](
                const TakeFile::Outcome& outcome) { report(*take, again, outcome, *log); });
    }
}

void Recorder::writeOpenTake(HostTime now)
{
    const Take* const open = m_run->core.openTake();
    if (!open)
        return;
    // Copied a tick at a time, so that no tick copies much.
    m_run->unwritten.add(*open);
    m_run->core.markOpenTakeCopied();
    // On a slow disk the changes wait here while the last write runs, and go with the next one.
    if (now - m_run->lastDraft < draftInterval || (m_run->draft && m_run->draft->queued))
        return;
    m_run->lastDraft = now;
    // Empty at the start of a run and after save has handed the draft on, so each open take gets a
    // draft of its own. Its name and folder are settled here, at the first write.
    if (!m_run->draft) {
        m_run->draft =
            std::make_shared<LiveDraft>(ownFolders(), nameOf(*open), takeFolder(folder(), m_run->log->freeMode),
                                        open->sampleRate, open->firstAudio);
    }
    // Stored with the draft, so that a recovered reading take can be handed over with its sections
    // as a saved one is.
    m_run->unwritten.spokenAgain = spokenAgain ? spokenAgain() : TakeFile::SpokenAgain{};
    // Set before the job is started. Set afterwards, it could overwrite the job's own reset and
    // stay true, and this draft would get no further writes.
    m_run->draft->queued = true;
    // What has been written is let go at once, not when the main thread hears of it.
    m_writes.start(
        [draft = m_run->draft,
         changes = std::optional(std::exchange(m_run->unwritten, {}))](const std::stop_token&) mutable {
            std::optional<Error> failure = draft->write(*changes);
            changes.reset();
            draft->queued = false;
            return failure;
        },
        [this, log = m_run->log](const std::optional<Error>& failure) {
            // The log belongs to the whole run, so only the first failed draft of a run is told,
            // even if the drafts of later takes fail too.
            if (failure && !std::exchange(log->toldUnsecured, true))
                showFailure(failure->description + " " + unsecuredNotice);
        });
}

// Shared by all the batches of handOverFree: freeHandedOver marks where the next one begins, and
// the notices gather until the last.
struct Recorder::Recovery {
    QStringList folders; ///< Of the reading and the free takes.
    std::vector<TakeFile::Recovered> reading;
    std::vector<TakeFile::Recovered> free;
    size_t freeHandedOver = 0;
    QStringList notices;
};

bool Recorder::isCurrent(const Recovery& recovery) const
{
    return recovery.folders == QStringList{takeFolder(folder(), false), takeFolder(folder(), true)};
}

void Recorder::recoverTakes()
{
    const QStringList folders{takeFolder(folder(), false), takeFolder(folder(), true)};
    if (!TakeFile::hasDrafts(folders[0]) && !TakeFile::hasDrafts(folders[1]))
        return;
    m_writes.start(
        [own = ownFolders(), folders](const std::stop_token& stop) {
            return std::make_shared<Recovery>(
                Recovery{folders, TakeFile::recover(own, folders[0], stop), TakeFile::recover(own, folders[1], stop)});
        },
        [this](const std::shared_ptr<Recovery>& recovery) {
            // Another project has been opened meanwhile: the takes are in their folder for the next opening of it.
            if (!isCurrent(*recovery) || (recovery->reading.empty() && recovery->free.empty()))
                return;
            for (const TakeFile::Recovered& recovered : recovery->reading) {
                if (onReadingTake)
                    onReadingTake(recovered.file, recovered.take, recovered.spokenAgain);
                recovery->notices.append(recoveredNotice(recovered, false));
            }
            if (!recovery->reading.empty())
                lastTakeURL = recovery->reading.back().file;
            // Called even without free takes, since the notice and onRecovered come at its end.
            handOverFree(recovery);
        });
}

void Recorder::handOverFree(const std::shared_ptr<Recovery>& recovery)
{
    // Asked again for each batch, because another project may be opened between two turns. The
    // remaining takes are then not handed over.
    if (!isCurrent(*recovery))
        return;
    // A few at a time, each batch in a turn of its own, so that a book that grows by thousands never holds up the
    // window for long.
    constexpr size_t batch = 100;
    const auto first = recovery->free.begin() + static_cast<qsizetype>(recovery->freeHandedOver);
    // With 250 free takes the batches hold 100, 100 and 50, and freeHandedOver goes to 100, 200
    // and 250.
    const std::vector<TakeFile::Recovered> some(
        first, first + static_cast<qsizetype>(std::min(batch, recovery->free.size() - recovery->freeHandedOver)));
    recovery->freeHandedOver += some.size();
    // Without a callback every take counts as kept and is named in the notice.
    std::vector<bool> kept(some.size(), true);
    if (onFreeTakes && !some.empty()) {
        std::vector<std::pair<QString, Take>> takes;
        for (const TakeFile::Recovered& recovered : some)
            takes.emplace_back(recovered.file, recovered.take);
        // The answer must have one entry for each take, in the same order, since it is read by
        // index below; a shorter one makes at throw.
        kept = onFreeTakes(takes);
    } else if (onFreeTake) {
        for (size_t index = 0; index < some.size(); ++index)
            kept[index] = onFreeTake(some[index].file, some[index].take);
    }
    for (size_t index = 0; index < some.size(); ++index) {
        if (kept.at(index))
            recovery->notices.append(recoveredNotice(some[index], true));
    }
    if (recovery->freeHandedOver < recovery->free.size()) {
        // A timer of zero lets the event loop run before the next batch. With this as its context,
        // the call is dropped if the recorder is gone by then.
        QTimer::singleShot(0, this, [this, recovery] { handOverFree(recovery); });
        return;
    }

    QStringList& notices = recovery->notices;
    if (notices.size() > shownRecoveries) {
        // Counted before the list is cut: five notices leave three and a closing line about 2
        // more.
        const qsizetype more = notices.size() - shownRecoveries;
        notices.resize(shownRecoveries);
        notices.append("Dazu " + QString::number(more) + " weitere Takes.");
    }
    if (!notices.isEmpty())
        showUntilNextAction(notices.join(' '));
    if (onRecovered)
        onRecovered();
}

void Recorder::afterWrites(std::function<void()> then)
{
    // The job itself does nothing. Its place in the queue matters: its second function runs after
    // the takes queued before it have been written and reported.
    m_writes.start([](const std::stop_token&) { return true; }, [then = std::move(then)](bool) { then(); });
}

void Recorder::report(const Take& take, const TakeFile::SpokenAgain& spokenAgain, const TakeFile::Outcome& outcome,
                      RunLog& log)
{
    // A file and a failure can come together, when the take was rescued into another folder. It
    // still counts as the last take, but the return below keeps it from the callbacks.
    if (!log.freeMode && !outcome.file.isEmpty())
        lastTakeURL = outcome.file;
    if (!outcome.failure.isEmpty()) {
        // A rescued free take is in no book, and its file does not tell where on the film it belongs.
        const bool needsFilmTime = log.freeMode && !outcome.file.isEmpty();
        log.failure =
            outcome.failure + (needsFilmTime ? " Er beginnt bei " + formatTime(take.firstAudio, true) + "." : "");
        showFailure(log.failure);
        return;
    }
    if (!log.freeMode && onReadingTake)
        onReadingTake(outcome.file, take, spokenAgain);
    // A free take that is refused gets no notice and does not count as saved.
    if (log.freeMode && onFreeTake && !onFreeTake(outcome.file, take))
        return;
    log.savedAny = true;
    const QString saved = log.freeMode ? freeTakeNotice(take) : readingTakeNotice(take, outcome.file);
    showSuccess(saved);
    // showSuccess may have kept a failure or put an explanation in front. The promise is made only
    // when exactly this notice shows, or the arriving text would clear a line that says more than
    // that.
    if (log.freeMode && notice() == saved)
        m_noticeLine.promiseText(fileNameOf(outcome.file));
}

} // namespace velisto
