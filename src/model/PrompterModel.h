#pragma once

#include "ai/ClaudeClient.h"
#include "ai/Keychain.h"
#include "ai/LektoratPrompt.h"
#include "ai/LektoratRunner.h"
#include "ai/LektoratSession.h"
#include "ai/OllamaClient.h"
#include "base/FileWatcher.h"
#include "base/Files.h"
#include "base/FolderLock.h"
#include "base/Job.h"
#include "base/Setting.h"
#include "core/PrompterMode.h"
#include "core/Reading.h"
#include "core/Segment.h"
#include "fassung/VoiceMonitor.h"
#include "model/Exporter.h"
#include "model/FassungModel.h"
#include "model/MusicBrief.h"
#include "model/Platform.h"
#include "model/PlaybackClock.h"
#include "model/RecognitionQueue.h"
#include "model/SettingsTab.h"
#include "obs/OBSClient.h"
#include "platform/media/Player.h"
#include "recording/BookWriter.h"
#include "recording/CameraRecorder.h"
#include "recording/ClipPlayer.h"
#include "recording/Recorder.h"

#include <QTimer>
#include <QUndoStack>

namespace velisto {

/// The program's one central state, and the operations on it. It lives on the main thread for the whole run.
/// Views read its properties, write its settings and call its operations; each topic below has a source file.
class PrompterModel : public Observable {
public:
    /// Reopens the last project and starts the tick.
    PrompterModel(SettingsStore& store, const Platform& platform);

    /// The environment says that a test runner started the program: nothing is stored and nothing reopened.
    static bool underTests();

    SettingsStore& store;
    const Platform platform;

    PlaybackClock clock;

    // The parts that the model owns. Their changes count as the model's.

    Transcriber transcriber{platform.speech};
    ClipPlayer clipPlayer{platform.speaker};
    OBSClient obs{store, platform.hostClock};
    Recorder recorder{store, platform.hostClock, platform.microphones};
    CameraRecorder camera{store, platform.camera};
    Exporter headExporter{platform.panels, [this](const QString& line) { recorder.show(line); }};

    // Settings

    Setting<double> fontSize{this, store, "fontSize", 44, [this] { m_snapNext = true; }};
    Setting<double> rate{this, store, "rate", 1.0}; ///< The tempo of the own clock.
    Setting<bool> mirror{this, store, "mirror"};
    Setting<double> opacity{this, store, "windowOpacity", 1.0};
    Setting<bool> linkOBS{this, store, "linkOBS", true};
    Setting<bool> startRecording{this, store, "startRecording"}; ///< OBS's own, when its film starts from the top.
    Setting<bool> hideFromCapture{this, store, "hideWindowFromCapture"};
    Setting<bool> floating{this, store, "floatOnTop"};
    Setting<bool> videoInStage{this, store, "videoInStage", true};
    Setting<bool> videoMuted{this, store, "videoMuted", false, [this] { player.setMuted(videoMuted()); }};
    Setting<bool> hearVoice{this, store, "hearVoice", true, [this] { updateVoiceMonitor(); }};
    Setting<bool> showTakes{this, store, "showTakes"};
    Setting<double> takesWidth{this, store, "takesWidth", 300};
    Setting<SettingsTab> settingsTab{this, store, "settingsTab", SettingsTab::allgemein};
    Setting<PrompterMode> mode{this, store, "mode", PrompterMode::lesen, [this] { modeChanged(); }};

    /// One step up (1) or down (-1), within the sizes that are offered.
    void stepFontSize(int direction);

    // The window (PrompterModel.cpp)

    Property<QString> message{this}; ///< The one-line notice or error; empty hides it.
    Property<bool> showBar{this, true};
    Property<bool> typing{this}; ///< A text field has the keyboard, so plain keys are not commands.
    /// Why the program holds none of the Ctrl+Alt keys, and what follows; empty while it holds them. Set once, which
    /// the notice line then tells.
    Property<QString> hotKeysMissing{this, {}, [this] { recorder.show(hotKeysMissing()); }};
    static constexpr auto hotKeysOnlyInFront = "Dieser Desktop lässt keine systemweiten Kürzel zu. Die Kürzel mit "
                                               "Strg+Alt wirken nur, solange das Fenster von Velisto vorne ist.";
    static constexpr auto hotKeysTaken = "Ein anderes Programm belegt schon alle Kürzel mit Strg+Alt, etwa ein zweites "
                                         "Velisto. Solange es läuft, erreichen sie Velisto nicht.";

    QString windowTitle() const;
    bool hasContent() const;
    bool canPlay() const;
    /// A view is open that will write the script, so nothing may change script or project under it.
    bool busy() const;

    // Film time (Tick.cpp)

    Property<bool> playing{this};

    /// Written by the reading stage and read by the next tick. New sections empty `frames`.
    SegFrames frames;
    double stageHeight = 500;

    /// Takes film time from its source and hands it to all that follows the film. The timer calls it for each frame.
    void tick();

    TimeSource timeSource() const;
    /// Of the film time axis, in seconds.
    double length() const;
    /// Where the own clock stops.
    double clockLimit() const;

    qsizetype currentIndex() const;
    SegState state(qsizetype index) const;
    double progress(qsizetype index) const;
    /// The scroll offset that the stage should have now.
    double targetY() const;

    // The transport, the only way to start, stop and move the film (Transport.cpp)

    static constexpr double skipSeconds = 5;

    void togglePlay();
    void seek(double seconds);
    void skip(double seconds) { seek(clock.time() + seconds); }
    void rewind();
    void spaceBar();

    // Recording (Recording.cpp)

    /// Starts the recorder, and the film with it, or stops both.
    void toggleRecording();
    /// Starts or ends one free take.
    void toggleTake();
    /// The recorder is active and the film moves.
    bool isTakeRunning() const { return !recorder.isOff() && playing(); }
    /// Starts the film once everything that records is ready.
    void recordingStarted();
    /// Cuts a take into one file per section, in the background, and reports in the recorder's notice.
    void cutTake(const QString& take);
    /// Saves what is being recorded and waits for it. Runs by itself when the application quits.
    void shutDown();
    /// Ends a running recording before the program ends. False while a take is still being written: then the notice
    /// says so, and `quitLater` is called once it is on the disk, so that the window never waits for the disk.
    bool readyToQuit(const std::function<void()>& quitLater);

    // Listening to the assembled version (Listening.cpp)

    FassungModel fassung{platform}; ///< Its changes are its own: views observe it beside the model.
    VoiceMonitor voice{platform.speaker};

    /// The listening stage is open, and the transport drives its player. It stays false unless `canListen`.
    Property<bool> listening{this, false, [this] { listeningChanged(); }};
    bool canListen() const;

    // Speaking a section again (Retakes.cpp)

    std::optional<double> retakeEnd; ///< The film time at which the running retake stops by itself.
    QString retakeName;
    bool resumeListening = false; ///< The listening stage comes back when the recording has stopped.

    /// Why no section can be recorded again now; empty when it can.
    QString retakeBlocker() const;
    /// Records one section with a short lead-in. It first ends a running recording and waits for the camera.
    void retakeSection(qsizetype index, int attempt = 0);
    void retakeFromListening(const Fassung::Row& row);

    bool canRepeatSection() const;
    /// Sends the running recording back to the section that is being spoken, as a new take.
    void repeatSection();
    /// In a gap it is the section just spoken, not the coming one.
    static std::optional<qsizetype> sectionToRepeat(const Script& sections, double time);

    // The script and its editor (ScriptFile.cpp)

    Property<Script> segments{this, {}, [this] { frames.clear(); }};
    Property<QString> fileURL{this, {}, [this] { forgetLektorat(); }};
    Property<bool> editing{this};
    Property<std::optional<Script>> draftSeed{this}; ///< What the editor starts from instead of the script.
    QString draftName;                               ///< Proposed when that draft is saved.

    /// Why the script file was not read the last time; empty after a good reading.
    Property<QString> scriptProblem{this};

    /// The one writer of script files. On success `file` is the project's script; a failure shows in `message`.
    /// `asRead` is what the writer saw in the file: a file that holds something else by now is kept aside first.
    bool commit(const Script& sections, const QString& file, const std::optional<QByteArray>& asRead = std::nullopt);
    /// There is a script file, and it has been read, so writing to it destroys nothing unseen.
    bool canSaveInPlace() const { return m_scriptWasRead; }
    void loadScript(const QString& file);
    void detachScript();
    /// After a failure the last good sections stay.
    void reload();

    void beginEditing();
    void startDraft(const Script& sections, const QString& suggestedName);
    void endEditing();

    // The film (Film.cpp)

    Player player{platform.speaker}; ///< Empty without a film.
    Property<QString> videoURL{this};
    Property<double> videoDuration{this}; ///< 0 until it is known.
    Property<double> videoAspect{this, defaultAspect};

    bool hasVideo() const { return !videoURL().isEmpty(); }
    /// A film that turns out not to open is dropped again, with a `message`.
    void attachVideo(const QString& file);
    void detachVideo();

    // The language model (AISettings.cpp)

    Keychain keychain{platform.secrets};

    Setting<AIProvider> aiProvider{this, store, "ai.provider", AIProvider::ollama, [this] { forgetAICheck(); }};
    Setting<QString> ollamaURL{this, store, "ai.ollamaURL", OllamaClient::localAddress, [this] { addressChanged(); }};
    Setting<QString> ollamaModel{this, store, "ai.ollamaModel", {}, [this] { forgetAICheck(); }};
    Setting<QString> claudeModel{this, store, "ai.claudeModel", ClaudeClient::models.front(),
                                 [this] { forgetAICheck(); }};
    Setting<QString> aiStyle{this, store, "ai.style", LektoratPrompt::builtInStyle()};
    Property<QStringList> ollamaModels{this}; ///< As the server last listed them.
    Property<QString> aiCheck{this};          ///< The line of the last connection test.

    /// A client for the current settings. It may be handed to a `Job`.
    Result<std::shared_ptr<const AIClient>> aiClient() const;
    /// Chooses the first model when the chosen one is not installed. A failure shows in `aiCheck`.
    void refreshOllamaModels();
    void checkAI();
    /// The line spoke of a provider, address, model or key that has changed since: it goes, and so does a check
    /// that still runs.
    void forgetAICheck();

    // The Lektorat (Lektorat.cpp)

    Property<std::optional<LektoratSession>> lektorat{this}; ///< Its panel fills the window while there is one.
    Property<bool> lektoratRunning{this};
    Property<QString> lektoratError{this}; ///< Of the last failed batch, or of writing back.
    Property<QList<LektoratUndo>> lektoratUndo{this};

    bool canLektorat() const;
    /// Opens a session over the free takes or the script, as the mode says, and begins to ask the model.
    void startLektorat();
    /// Does nothing without an open session.
    void editLektorat(const std::function<void(LektoratSession&)>& change);
    /// Stops asking the model. The session stays open with what has arrived.
    void cancelLektorat();
    /// Drops the session and its decisions.
    void closeLektorat();
    /// Writes the accepted texts, after a backup, and closes the session. After a failure it stays open.
    void applyLektorat();
    /// Takes back the last run that was written, except for texts that have been changed since.
    void undoLektorat();

    // The free takes (FreeTakes.cpp). An operation on a take that is not in the book changes nothing.

    Property<TakeBook> book{this};
    Property<std::optional<QUuid>> currentTakeID{this}; ///< Under the film time.
    Property<std::optional<QUuid>> selectedTakeID{this};
    Property<std::optional<QUuid>> replaceTakeID{this}; ///< The next free recording takes its place.
    QUndoStack takeUndo;                                ///< The deletions in the open book.

    FreeStore freeStore() const;
    /// Closes the book and opens that of `recordingsFolder`. An unreadable one is kept as a copy and starts empty.
    void loadBook();
    /// A failure shows in `message`.
    bool saveBook();
    /// The same, on a worker, for changes that come with every keystroke.
    void saveBookSoon();
    /// Returns when every change of the book is in its file.
    void flushBook() { m_bookWriter.finish(); }
    /// Before the folder that holds the book changes: the takes being written and what was typed into the book reach
    /// the folder in which they belong, while it is still an own folder.
    void leaveBookFolder();
    /// For the end of the program: a book that could not be saved is tried once more. Returns why it still is not in
    /// its file; empty when it is.
    QString saveBookBeforeQuitting();
    /// On a worker; `done` gets the number of takes.
    void exportBook(const QString& target, std::function<void(Result<qsizetype>)> done);

    /// Takes over a recording that has been written to `file`. One that is too short is deleted, and gives false.
    bool addFreeTake(const QString& file, const Take& recording);
    /// The same for many at once, as a recovery hands them over, with one change of the book. Says which are kept.
    std::vector<bool> addFreeTakes(const std::vector<std::pair<QString, Take>>& recordings);
    void transcribe(QUuid id);
    void retranscribeAll();
    /// The take loses its word times.
    void setTakeText(QUuid id, const QString& text);
    void mergeTakeWithNext(QUuid id);
    void playTake(QUuid id);
    void seekToTake(QUuid id);
    /// Records from the take's start, to replace it.
    void rerecord(QUuid id);
    void deleteTake(QUuid id);
    /// As a step on `takeUndo`.
    void deleteTakeUndoably(QUuid id);
    void restoreTake(const FreeTake& take);

    // Music (Music.cpp)

    MusicBrief musicBrief{store};

    /// The film's length, or that of the time axis without a film.
    double musicLength() const;

    // OBS (OBSLink.cpp)

    /// Connects with the stored address and password, if the settings ask for that. For the start of the program.
    void autoConnect();

    // Projects (Projects.cpp)

    Property<QString> projectFolder{this, {}, [this] { forgetLektorat(); }};
    Property<bool> withoutVideo{this}; ///< The project has no film by choice.
    Property<QString> chosenRecordings{this, store.read<QString>("rec.folder"), [this] { forgetLektorat(); }};
    Property<QStringList> recent{this}; ///< Project folders, newest first.

    QString recordingsFolder() const;
    bool canChooseRecordingsFolder() const;
    bool needsSetup() const;

    /// Opens a folder, or adds a script or a film to it if it is the open one. A folder that is gone or open in
    /// another Velisto, and a script that is none, show in `message` and change nothing.
    void openProject(const QString& folder, const QString& script = {}, const QString& video = {});
    void attachScript(const QString& file);
    /// Opens whatever was dropped or chosen.
    void openAny(const QString& path);
    void openVideo(const QString& file);
    void saveProjectFile();
    /// The folders that the files of the open project belong to, for every writer of them.
    const OwnFolders& ownFolders() const { return m_ownFolders; }
    /// Takes them anew from the project folder and the recordings folder that are there now.
    void noteOwnFolders();
    /// What of the project lies in the folder of another project, and is therefore not written from here; empty when
    /// nothing does.
    QString otherProjectNote() const;

private:
    static constexpr double defaultAspect = 16.0 / 9.0;

    // Tick.cpp
    void followTimeSource(double elapsed);
    void easeScroll();

    // Transport.cpp
    void pauseFilm();
    void jumpTo(double seconds);
    void restartFromTop();
    OBSClient::Done reportOBSFailure();

    // Recording.cpp
    void connectRecorder();
    void connectCamera();
    /// The recorder has turned off, or has failed to start.
    void recordingStopped();
    /// It has stayed off for a moment, and its takes are on the disk.
    void recordingSettled();
    Job m_cutting{Job::Policy::queued};
    bool m_microphoneRan = false; ///< Since the recorder last turned off.

    // Listening.cpp
    void listeningChanged();
    void followListening();
    void updateVoiceMonitor();
    void keepFassungCurrent();

    // Retakes.cpp
    void startRetake(qsizetype index);
    void checkRetakeEnd();
    /// A choice must not win over the take that was spoken to replace it.
    /// A take that covers a section spoken again in its run is that section's voice from now on.
    void dropOutdatedChoices(const QString& file, const Take& take, const TakeFile::SpokenAgain& spokenAgain);
    /// The recording is over; takes that are still being written count yet.
    void forgetSpokenAgain();
    bool m_quitWaits = false;            ///< For the take that is being written.
    TakeFile::SpokenAgain m_spokenAgain; ///< The sections of this recording's retakes, with their keys.

    // ScriptFile.cpp
    void clearScript();
    bool acceptScript(const QString& file);

    // Film.cpp
    void filmFailed(const QString& file, const Error& error);
    QString m_replacedVideo; ///< The project's film before a chosen one, until that has opened.

    // AISettings.cpp
    void addressChanged();
    Job m_ollamaListing;
    Job m_aiCheck;

    // Lektorat.cpp
    /// Session and undo steps must not reach the files of another project, script or recordings folder.
    void forgetLektorat();
    void runLektorat(std::shared_ptr<const AIClient> client, const LektoratRunner::Order& order);
    /// Returns the changes that take it back. After a failure nothing has changed.
    Result<QList<TextChange>> writeTexts(LektoratSession::Source source, const QList<TextChange>& changes,
                                         NewerText newerText);
    Job m_lektoratTask;

    // FreeTakes.cpp
    RecognitionQueue::Host recognitionHost();
    void followCurrentTake();
    /// Shows a failure in `message`. Returns whether the book is in its file.
    bool reportSaving(const BookWriter::Written& written);

    // OBSLink.cpp
    Job m_obsPassword;

    // Projects.cpp
    void restoreLastProject();
    void switchProject(const QString& folder, const QString& script, const QString& video);
    /// Says so in the message line, when the open project's folder is gone.
    bool noteMissingProjectFolder();
    void noteRecent(const QString& folder);
    void setRecent(const QStringList& folders);
    void nameAfterVideo(const QString& video);
    bool canMoveProjectFolder() const;
    void modeChanged();

    QTimer m_timer;
    HostTime m_lastTick;
    bool m_snapNext = true; ///< The next tick jumps the stage to its place instead of easing there.

    std::optional<FileWatcher> m_watcher;
    bool m_scriptWasRead = false;
    QString m_savedNote; ///< What the last save of the script has to tell.

    RecognitionQueue m_recognitions{book, transcriber, platform.panels, recognitionHost()};
    BookWriter m_bookWriter;
    bool m_bookUnsaved = false; ///< The last save of the book failed.
    Job m_clipAssembly;
    Job m_bookExport{Job::Policy::queued};

    FolderLock m_projectLock; ///< No other Velisto opens the project meanwhile.
    bool m_restoring = false; ///< A project is being opened, so its file is not written.
    /// What the project file names but cannot be had at the moment, perhaps for an unplugged disk. Saving keeps them.
    QString m_missingScript;
    OwnFolders m_ownFolders;
    QString m_missingVideo;
};

} // namespace velisto
