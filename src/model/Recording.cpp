#include "model/PrompterModel.h"

#include "base/Paths.h"
#include "platform/desktop/Panels.h"
#include "recording/TakeCutter.h"

#include <QCoreApplication>

namespace velisto {

namespace {

/// A recording that starts again within this time, as a retake does, spares the work that follows a stop.
constexpr std::chrono::seconds settlingTime{1};

constexpr double normalRateTolerance = 0.001;

/// Seconds before and after each section, so that no breath or last syllable is cut off.
constexpr double cutMargin = 0.3;

QString cutNotice(const TakeCutter::Cut& cut)
{
    return QString::number(cut.pieces.size()) + " Abschnitte geschnitten → „" + fileNameOf(cut.folder) + "“"
           + (cut.skipped.isEmpty() ? "" : "; ohne Ton übersprungen: " + cut.skipped.join(", "));
}

} // namespace

void PrompterModel::connectRecorder()
{
    connect(&recorder, &Observable::changed, this, &Observable::changed);
    recorder.folder = [this] { return recordingsFolder(); };
    recorder.ownFolders = [this] { return ownFolders(); };
    recorder.onFreeTake = [this](const QString& file, const Take& take) { return addFreeTake(file, take); };
    recorder.onFreeTakes = [this](const std::vector<std::pair<QString, Take>>& takes) { return addFreeTakes(takes); };
    recorder.spokenAgain = [this] { return m_spokenAgain; };
    recorder.onReadingTake = [this](const QString& file, const Take& take, const TakeFile::SpokenAgain& again) {
        dropOutdatedChoices(file, take, again);
    };
    // A recovered take may have become the voice of sections.
    recorder.onRecovered = [this] {
        if (!underTests())
            fassung.refresh(*this);
    };
    recorder.onStarted = [this] {
        m_microphoneRan = true;
        recordingStarted();
    };
    recorder.onStopped = [this] { recordingStopped(); };
    // As if the speaker had ended the recording: nobody reads on into a microphone that has gone.
    recorder.onLost = [this] {
        if (playing())
            pauseFilm();
    };
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PrompterModel::shutDown);
}

void PrompterModel::connectCamera()
{
    connect(&camera, &Observable::changed, this, &Observable::changed);
    camera.show = [this](const QString& notice) { recorder.showFailure(notice); };
    camera.showSuccess = [this](const QString& notice) { recorder.showSuccess(notice); };
    camera.audioUID = [this] { return recorder.deviceUID(); };
    camera.onRecording = [this] { recordingStarted(); };
}

void PrompterModel::toggleTake()
{
    if (recorder.isOn() && !playing())
        togglePlay();
    else
        toggleRecording();
}

void PrompterModel::toggleRecording()
{
    if (!recorder.isOff()) {
        if (playing())
            pauseFilm();
        recorder.stop();
        return;
    }
    listening = false;
    recorder.freeMode = mode() == PrompterMode::frei;
    if (timeSource() == TimeSource::ownClock && std::abs(rate() - 1) > normalRateTolerance) {
        rate = 1.0;
        recorder.show("Tempo für die Aufnahme auf 100 % gestellt, damit der Ton zum Film passt.");
    }
    if (camera.enabled())
        camera.startRecording(ownFolders(), recordingsFolder());
    recorder.start();
}

void PrompterModel::recordingStarted()
{
    if (!recorder.isOn() || camera.starting() || playing() || !canPlay() || busy())
        return;
    // The recorder learns where the film stands, so the take has its beginning however late the next tick comes.
    recorder.update(clock.time(), false);
    togglePlay();
}

void PrompterModel::recordingStopped()
{
    camera.stopRecording();
    if (!std::exchange(m_microphoneRan, false))
        resumeListening = false; // The stage would cover what the user is told about the failure.
    forgetSpokenAgain();
    QTimer::singleShot(settlingTime, this, [this] {
        recorder.afterWrites([this] {
            if (recorder.isOff())
                recordingSettled();
        });
    });
}

void PrompterModel::recordingSettled()
{
    noteMissingProjectFolder();
    if (std::exchange(resumeListening, false) && canListen() && !listening())
        listening = true;
    else
        fassung.refresh(*this);
}

void PrompterModel::cutTake(const QString& take)
{
    m_cutting.start(
        [take, sections = segments(), own = ownFolders()](const std::stop_token& stop) {
            return TakeCutter::cut(own, take, sections, folderOf(take) + '/' + stemOf(take), cutMargin, cutMargin,
                                   stop);
        },
        [this](const Result<TakeCutter::Cut>& cut) {
            recorder.show(cut ? cutNotice(*cut) : "Schneiden fehlgeschlagen: " + cut.error().description);
            if (cut)
                platform.panels.reveal(cut->folder);
        });
}

bool PrompterModel::readyToQuit(const std::function<void()>& quitLater)
{
    if (!recorder.isOff())
        toggleRecording();
    if (!recorder.isSaving())
        return true;
    if (!std::exchange(m_quitWaits, true)) {
        recorder.showUntilNextAction(
            "Der Take wird noch gespeichert. Velisto endet, sobald er auf dem Datenträger liegt.");
        recorder.afterWrites([this, quitLater] {
            m_quitWaits = false;
            quitLater();
        });
    }
    return false;
}

void PrompterModel::shutDown()
{
    recorder.stop(Recorder::Sync::yes);
    camera.finishRecording();
    m_cutting.finish();
    saveBookBeforeQuitting();
}

} // namespace velisto
