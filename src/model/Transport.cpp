/*
 * Carries out the user's commands to play, pause and jump. While listening they go to `fassung`;
 * otherwise `timeSource` decides whether the film, OBS or the own clock is addressed. OBS answers
 * later through a callback, so its real state reaches `playing` with the tick. Jumps of the film
 * position end in `jumpTo`, which also makes the scrolling snap.
 */
#include "model/PrompterModel.h"

#include "base/Numbers.h"

namespace velisto {

namespace {

/// Closer than this to the film's end, playing starts over.
constexpr double nearTheEnd = 0.05;

} // namespace

void PrompterModel::togglePlay()
{
    recorder.speakerActed();
    if (listening()) {
        fassung.togglePlay();
        return;
    }
    const TimeSource source = timeSource();
    // Asks the player and OBS directly, since `playing` follows them with the tick and can lag
    // behind.
    const bool runs = source == TimeSource::video ? player.isPlaying()
                      : source == TimeSource::obs ? obs.isPlaying()
                                                  : playing();
    if (runs) {
        pauseFilm();
        return;
    }
    switch (source) {
    case TimeSource::video:
        // A film of 60 s starts over from 59.95 s on. Without the first check, a duration of 0
        // would count as the end at any position.
        if (videoDuration() > 0 && clock.time() >= videoDuration() - nearTheEnd)
            restartFromTop();
        player.play();
        playing = true;
        break;
    case TimeSource::obs:
        // `playing` follows with the tick, once OBS has answered.
        if (obs.needsRestart(clock.time())) {
            recorder.markRewind();
            obs.startFromTop(startRecording(), reportOBSFailure());
        } else {
            obs.play(reportOBSFailure());
        }
        break;
    case TimeSource::ownClock:
        if (clock.time() >= clockLimit())
            restartFromTop();
        m_lastTick = platform.hostClock.now(); // The time before this moment is not film time.
        playing = true;
        break;
    }
}

void PrompterModel::seek(double seconds)
{
    recorder.speakerActed();
    // A long free take carries the own clock beyond `length`.
    const double time = clamped(seconds, 0, std::max(length(), clock.time()));
    if (listening()) {
        fassung.seek(time);
        clock.time = time;
        return;
    }
    if (timeSource() == TimeSource::obs)
        obs.seek(time, reportOBSFailure());
    jumpTo(time);
}

void PrompterModel::rewind()
{
    recorder.speakerActed();
    if (listening()) {
        seek(0);
        return;
    }
    if (timeSource() == TimeSource::obs)
        obs.rewind(reportOBSFailure());
    else
        pauseFilm();
    playing = false;
    restartFromTop();
}

void PrompterModel::spaceBar()
{
    if (mode() == PrompterMode::frei && !listening())
        toggleTake();
    else
        togglePlay();
}

void PrompterModel::pauseFilm()
{
    player.pause();
    // While OBS still runs, `playing` is left alone; the tick clears it once OBS has paused.
    if (timeSource() == TimeSource::obs && obs.isPlaying())
        obs.pause(reportOBSFailure());
    else
        playing = false;
}

void PrompterModel::jumpTo(double seconds)
{
    if (hasVideo())
        player.seek(seconds);
    clock.time = seconds;
    m_snapNext = true;
}

void PrompterModel::restartFromTop()
{
    jumpTo(0);
    recorder.markRewind();
}

OBSClient::Done PrompterModel::reportOBSFailure()
{
    // The callback holds `this`, so the model must outlive the request. A success leaves `message`
    // as it is.
    return [this](const Result<void>& outcome) {
        if (!outcome)
            message = "OBS: " + outcome.error().description;
    };
}

} // namespace velisto
