/*
 * Advances the prompter by one step per tick. The clock and `playing` are brought up to date
 * first, from the film, OBS or the own clock, because the recorder, the camera and the scrolling
 * then work with the new time. The scroll position follows the reading position gradually, or at
 * once after a jump.
 */
#include "model/PrompterModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velisto {

namespace {

constexpr double shortestFilm = 30;
constexpr double roomAfterScript = 4;
constexpr double roomAfterTakes = 2;

/// A stalled program must not make the own clock leap, except in a recording: the microphone has not stalled.
constexpr double longestStep = 0.25;

constexpr double easingShare = 0.14;
constexpr double closeEnough = 0.25; // points

/// The latest end of all sections or takes, which is not always that of the last one.
double latestEnd(const auto& spans)
{
    double latest = 0;
    for (const auto& span : spans)
        latest = std::max(latest, span.ende);
    return latest;
}

} // namespace

void PrompterModel::tick()
{
    const HostTime now = platform.hostClock.now();
    // `m_lastTick` moves on with whichever source is in use, so time spent on another one is not
    // added when the own clock takes over.
    const Seconds elapsed = now - std::exchange(m_lastTick, now);
    if (listening())
        followListening();
    else
        followTimeSource(elapsed.count());
    recorder.update(clock.time(), playing());
    camera.update(clock.time(), playing(), now);
    updateVoiceMonitor();
    checkRetakeEnd();
    followCurrentTake();
    easeScroll();
}

void PrompterModel::followTimeSource(double elapsed)
{
    switch (timeSource()) {
    case TimeSource::video:
        playing = player.isPlaying();
        clock.time = player.time();
        break;
    case TimeSource::obs:
        playing = obs.isPlaying();
        // Without a valid cursor the clock keeps its last time.
        if (obs.cursorValid())
            clock.time = std::min(obs.estimatedCursor(), clockLimit());
        break;
    case TimeSource::ownClock:
        if (playing()) {
            const double limit = clockLimit();
            // After a stall of 2 s the clock advances by 0.25 s, or by the full 2 s while
            // recording, each multiplied by the rate.
            const double step = recorder.isOn() ? elapsed : std::min(elapsed, longestStep);
            clock.time = std::min(clock.time() + step * rate(), limit);
            playing = clock.time() < limit;
        }
        break;
    }
}

void PrompterModel::easeScroll()
{
    const double target = targetY();
    const double distance = target - clock.scrollY();
    // From 100 points away, the distance shrinks to 86, then to about 74. The last quarter point
    // is set exactly, which ends the approach.
    clock.scrollY = m_snapNext || std::abs(distance) <= closeEnough ? target : clock.scrollY() + easingShare * distance;
    // The snap stays on until there are as many frames as sections; before that the target can
    // still shift.
    m_snapNext = m_snapNext && frames.size() < segments().size();
}

TimeSource PrompterModel::timeSource() const
{
    if (hasVideo())
        return TimeSource::video;
    if (linkOBS() && obs.isConnected() && !obs.mediaInput().isEmpty())
        return TimeSource::obs;
    return TimeSource::ownClock;
}

double PrompterModel::length() const
{
    // A script that ends at 40 s, a film of 35 s and takes up to 41 s give max(30, 44, 35, 43) =
    // 44 s.
    const double film = timeSource() == TimeSource::obs ? obs.mediaDuration() : videoDuration();
    return std::max(
        {shortestFilm, latestEnd(segments()) + roomAfterScript, film, latestEnd(book().takes) + roomAfterTakes});
}

double PrompterModel::clockLimit() const
{
    const bool endless = mode() == PrompterMode::frei && timeSource() == TimeSource::ownClock;
    return endless ? std::numeric_limits<double>::infinity() : length();
}

qsizetype PrompterModel::currentIndex() const
{
    return Reading::currentIndex(segments(), clock.time());
}

SegState PrompterModel::state(qsizetype index) const
{
    return Reading::state(segments(), index, clock.time());
}

double PrompterModel::progress(qsizetype index) const
{
    return Reading::progress(segments(), index, clock.time());
}

double PrompterModel::targetY() const
{
    if (segments().isEmpty())
        return 0;
    const std::optional<double> position = Reading::trackPosition(segments(), frames, clock.time(), fontSize());
    // Without a known position the target is the present scroll position, so nothing moves.
    return position ? *position - Reading::lineShare * stageHeight : clock.scrollY();
}

} // namespace velisto
