#pragma once

#include "base/Files.h"
#include "base/Job.h"
#include "base/Setting.h"
#include "platform/audio/Microphones.h"
#include "recording/InputLevel.h"
#include "recording/NoticeLine.h"
#include "recording/RecordingCore.h"
#include "recording/TakeFile.h"

#include <QHash>
#include <QTimer>

namespace velisto {

/// Runs the microphone, saves every closed take, and keeps the notice line. Every failure ends in a notice.
/// Its owner calls `stop(Sync::yes)` before the program ends.
class Recorder : public Observable {
public:
    enum class State { off, waitingForPermission, on };
    enum class Sync { no, yes };

    Recorder(SettingsStore& settings, const HostClock& clock, Microphones& microphones);

    /// "Documents/Velisto/Aufnahmen" in the user's home folder.
    static QString defaultFolder();

    Property<State> state{this, State::off};
    LevelMeterState meter;
    Property<bool> writing{this};       ///< On, and the film is running.
    Property<double> takeSeconds{this}; ///< Of the open take: 0.1 in its first second, then whole seconds.
    Property<QList<AudioInput>> inputs{this};
    Setting<QString> deviceUID; ///< Empty for the system's default.
    Property<QString> notice{this};
    Property<bool> micDenied{this};
    Property<bool> micSilent{this};
    /// With `micSilent`: the sound server has said that the input is not muted.
    Property<bool> micUnmuted{this};
    Property<QString> lastTakeURL{this}; ///< The last take of the reading mode that was saved.

    bool freeMode = false; ///< Of the next run.
    /// The recordings folder, asked for at every save. Free takes go to its subfolder "Frei".
    std::function<QString()> folder = defaultFolder;
    /// The folders of the project that the recordings folder belongs to, asked for with it.
    std::function<OwnFolders()> ownFolders = [] { return OwnFolders{}; };
    /// Gets every free take that has been written, and answers whether it keeps the file.
    std::function<bool(const QString& file, const Take& take)> onFreeTake;
    /// Gets the free takes of a recovery all at once, where it is set, and answers which files it keeps.
    std::function<std::vector<bool>(const std::vector<std::pair<QString, Take>>& takes)> onFreeTakes;
    /// The sections that the speaker has begun again in the run that is recorded, asked for with every draft and
    /// every take that is closed.
    std::function<TakeFile::SpokenAgain()> spokenAgain;
    /// Gets every take of the reading mode that has been written into the recordings folder, with the sections spoken
    /// again in its run.
    std::function<void(const QString& file, const Take& take, const TakeFile::SpokenAgain& spokenAgain)> onReadingTake;
    /// Takes have been recovered and handed over.
    std::function<void()> onRecovered;
    /// Each `start` ends in `onStopped`, also one that fails. `onStarted` comes between if the microphone runs.
    std::function<void()> onStarted;
    std::function<void()> onStopped;
    /// The microphone has failed in mid-run; called before the run ends, so that the film can stop with the sound.
    std::function<void()> onLost;

    bool isOff() const { return state() == State::off; }
    bool isOn() const { return state() == State::on; }

    /// Of the input that a run would use.
    QString deviceName() const;
    /// What `deviceUID` can be set to: the default, every input, and the chosen one while it is unplugged.
    QList<AudioInput> deviceChoices() const;

    // The notice line (`NoticeLine`).
    void show(const QString& text) { m_noticeLine.show(text); }
    void showFailure(const QString& text) { m_noticeLine.showFailure(text); }
    void showSuccess(const QString& text) { m_noticeLine.showSuccess(text); }
    void textArrived(const QString& fileName) { m_noticeLine.textArrived(fileName); }
    void explain(const QString& text) { m_noticeLine.explain(text); }
    void showUntilNextAction(const QString& text) { m_noticeLine.showUntilNextAction(text); }
    void speakerActed() { m_noticeLine.speakerActed(); }
    bool noticeClearsItself() const { return m_noticeLine.clearsItself(); }

    /// Does nothing unless the recorder is off.
    void start();

    /// Saves the open take. With `Sync::yes` it also does `finishWrites`, whatever the state.
    void stop(Sync sync = Sync::no);

    /// Once per tick of the film clock.
    void update(double filmTime, bool playing);

    /// The film has been sent back: what is played from now on is a new take.
    void markRewind();

    /// Returns when every closed take is on the disk and has been handed over.
    void finishWrites() { m_writes.finish(); }
    bool isSaving() const { return m_writes.isRunning(); }

    /// Calls `then` on the main thread once the takes closed so far are on the disk and have been handed over.
    void afterWrites(std::function<void()> then);

    /// Makes takes of what was being recorded into the recordings folder when the program was killed, hands them over
    /// as it does saved takes and says so. The drafts are read on the writer's thread, after the takes that are being
    /// written; `finishWrites` waits for them. Drafts that another program is writing stay as they are.
    void recoverTakes();

private:
    /// What became of the takes of one run. It outlives the run while they are being written.
    struct RunLog {
        bool freeMode = false;
        bool savedAny = false;
        bool toldUnsecured = false; ///< That the open take is no longer written into its draft.
        QString failure;            ///< The latest.
    };
    /// The file that the open take is written into while it is recorded. Only the writing job touches it.
    struct LiveDraft;
    struct Run {
        std::unique_ptr<MicCapture> mic;
        RecordingCore core;
        std::shared_ptr<RunLog> log;
        SilenceWatch silence;
        std::shared_ptr<LiveDraft> draft; ///< Of the take that was open when it was last written.
        TakeFile::Changes unwritten;      ///< What has changed in the open take since then.
        HostTime lastDraft;
    };

    void followInputs();
    void accessAnswered(bool granted);
    void startEngine();
    void captureFailed(const Error& error);
    void turnOff();
    float takeInAudio();
    void watchSilence(float peak, bool playing, HostTime now);
    void warnOfSilence(SilenceWatch::Alarm alarm);
    void save(std::vector<Take> takes);
    void writeOpenTake(HostTime now);
    QString nameOf(const Take& take) const;
    void report(const Take& take, const TakeFile::SpokenAgain& spokenAgain, const TakeFile::Outcome& outcome,
                RunLog& log);
    struct Recovery;
    bool isCurrent(const Recovery& recovery) const;
    void handOverFree(const std::shared_ptr<Recovery>& recovery);

    const HostClock& m_clock;
    Microphones& m_microphones;
    QHash<QString, QString> m_knownNames; ///< Of every input seen since the program started, by uid.
    NoticeLine m_noticeLine{notice};
    AudioInbox m_inbox;
    std::optional<Run> m_run;
    Job m_writes{Job::Policy::queued};
};

} // namespace velisto
