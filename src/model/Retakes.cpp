/*
 * Records single sections again, either as a recording of their own or by rewinding within a
 * running one. A retake first waits until the recorder is off, then seeks to just before the
 * section, starts recording and is ended by checkRetakeEnd. m_spokenAgain collects the sections
 * concerned and is handed to the recorder, so that older choices for them can be dropped once the
 * new take covers them.
 */
#include "model/PrompterModel.h"

#include "base/Paths.h"

#include <algorithm>

namespace velisto {

namespace {

constexpr double preRoll = 2;
constexpr double retakeTail = 0.5;

/// A film that stands this close to its end has run out. OBS tells its position only four times a second.
constexpr double filmEndTolerance = 0.3;

constexpr std::chrono::milliseconds retryDelay(300);
constexpr int attemptsForCamera = 10;

} // namespace

// Gives the first reason that applies, as text for the user. An empty string means that a retake
// is possible, and callers test for just that.
QString PrompterModel::retakeBlocker() const
{
    if (mode() != PrompterMode::lesen)
        return "Geht nur unter „Vom Skript lesen“.";
    if (segments().isEmpty())
        return "Es ist kein Sprechertext geladen.";
    if (editing())
        return "Erst den Editor im Hauptfenster schließen.";
    if (lektorat())
        return "Erst das Lektorat im Hauptfenster beenden.";
    if (recorder.state() == Recorder::State::waitingForPermission)
        return "Wartet auf die Freigabe des Mikrofons.";
    return {};
}

void PrompterModel::retakeSection(qsizetype index, int attempt)
{
    if (!retakeBlocker().isEmpty() || index < 0 || index >= segments().size()) {
        // Stopping a recording uses up this flag. With the recorder off no stop is due, and a flag
        // left set would turn listening on after some later recording.
        resumeListening = resumeListening && !recorder.isOff();
        return;
    }
    // Just the wait for the camera is limited: counted from attempt 0, ten waits of 300 ms make
    // about 3 seconds, then the retake starts anyway. The wait for the recorder has no such limit.
    const bool waitsForCamera = camera.state() == CameraRecorder::State::recording && attempt < attemptsForCamera;
    if (recorder.isOff() && !waitsForCamera) {
        startRetake(index);
        return;
    }
    if (!recorder.isOff()) {
        retakeEnd.reset();
        toggleRecording();
    }
    QTimer::singleShot(retryDelay, this, [this, index, attempt, project = projectFolder()] {
        // In another project the same index would mean a different section, so the retry lapses.
        if (project == projectFolder())
            retakeSection(index, attempt + 1);
    });
}

void PrompterModel::startRetake(qsizetype index)
{
    const Segment section = segments()[index];
    listening = false;
    // The film has to stand still, because recordingStarted() does nothing while it plays. For a
    // section from 10 to 14 seconds it seeks to 8 and sets the end to 14.5.
    pauseFilm();
    seek(section.start - preRoll);
    retakeEnd = section.ende + retakeTail;
    retakeName = Fassung::key(section, index);
    m_spokenAgain.append({retakeName, section});
    toggleRecording();
}

void PrompterModel::retakeFromListening(const Fassung::Row& row)
{
    if (row.freeID ? !book().find(*row.freeID) : !retakeBlocker().isEmpty())
        return;
    // Set before the retake starts, since retakeSection clears it again if the retake turns out to
    // be impossible.
    resumeListening = true;
    listening = false;
    if (row.freeID)
        rerecord(*row.freeID);
    else
        retakeSection(row.id);
}

void PrompterModel::checkRetakeEnd()
{
    if (!retakeEnd || camera.starting())
        return;
    if (recorder.isOff()) {
        retakeEnd.reset();
        return;
    }
    const double filmEnd = timeSource() == TimeSource::obs ? obs.mediaDuration() : videoDuration();
    // Helps where the retake's end lies beyond the film: in a film of 60 seconds, an end at 60.3
    // is not reached, but a film halted at 59.7 or later counts as run out. The take must have
    // some length, or a retake near the end would stop before it began. A duration of 0 rules this
    // case out.
    const bool filmRanOut = filmEnd > 0 && clock.time() >= filmEnd - filmEndTolerance && recorder.takeSeconds() > 0;
    if (!recorder.isOn() || !(playing() ? clock.time() >= *retakeEnd : filmRanOut))
        return;
    retakeEnd.reset();
    toggleRecording();
    recorder.explain("„" + retakeName + "“ neu aufgenommen. Die Fassung nimmt ab jetzt diese Aufnahme.");
}

bool PrompterModel::canRepeatSection() const
{
    return recorder.isOn() && retakeBlocker().isEmpty();
}

void PrompterModel::repeatSection()
{
    const std::optional<qsizetype> index = sectionToRepeat(segments(), clock.time());
    if (!canRepeatSection() || !index)
        return;
    const Segment section = segments()[*index];
    const QString key = Fassung::key(section, *index);
    m_spokenAgain.append({key, section});
    recorder.markRewind();
    seek(section.start - preRoll);
    if (!playing())
        togglePlay();
    recorder.explain("„" + key + "“ noch einmal. Die Fassung nimmt ab hier die neue Aufnahme.");
}

std::optional<qsizetype> PrompterModel::sectionToRepeat(const Script& sections, double time)
{
    if (sections.isEmpty())
        return std::nullopt;
    const qsizetype index = Reading::currentIndex(sections, time);
    // If the section found has not begun yet, the one before it is meant. With starts at 10 and
    // 20, index 1 at second 17 becomes 0; the first section has none before it and stays.
    return index > 0 && sections[index].start > time ? index - 1 : index;
}

void PrompterModel::dropOutdatedChoices(const QString& file, const Take& take, const TakeFile::SpokenAgain& spokenAgain)
{
    for (const auto& [key, section] : spokenAgain) {
        if (!Fassung::covers(take, section))
            continue;
        // Stores an empty choice under the section's key. A failure is reported, and the remaining
        // sections still get their turn.
        if (const Result<void> saved = Fassung::saveChoice(ownFolders(), key, {}, folderOf(file)); !saved)
            message = "Auswahl ließ sich nicht speichern: " + saved.error().description;
    }
}

void PrompterModel::forgetSpokenAgain()
{
    // Removes just the entries present at the stop. A retake begun before the writes are done has
    // added its own, and those must stay.
    recorder.afterWrites([this, over = m_spokenAgain] {
        for (const auto& section : over)
            m_spokenAgain.removeOne(section);
    });
}

} // namespace velisto
