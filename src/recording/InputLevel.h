#pragma once

#include "base/Observable.h"
#include "platform/HostClock.h"

#include <functional>
#include <optional>

// What the peak of each tick says about the microphone.
namespace velisto {

/// Apart from the recorder, so that only the meters are redrawn with every tick.
class LevelMeterState : public Observable {
public:
    Property<double> level{this};  ///< 0 at −60 dBFS to 1 at full scale. It rises at once and falls slowly.
    Property<bool> clipping{this}; ///< Held for a moment, so that it is seen.

    void update(float peak, HostTime now);
    void reset();

private:
    std::optional<HostTime> m_lastClip;
};

/// Notices a microphone that gives nothing: even a quiet room gives more than exact zeros. Once a run has had sound,
/// exact zeros are a pause, such as a noise gate makes between words, unless the sound server has the input muted.
class SilenceWatch {
public:
    enum class Alarm {
        none,
        silent,   ///< No sound in the run, and the sound server has not answered.
        notMuted, ///< No sound in the run, though the sound server says that the input is not muted.
        muted,    ///< The sound server has the input muted.
    };

    /// At most one alarm in a run. When the input has given exact zeros for three seconds of running film, `ask` is
    /// called once for that stretch, to ask the sound server whether it has the input muted; the answer goes to
    /// `answered`. A server that does not answer within a second is not waited for.
    Alarm update(float peak, bool playing, HostTime now, const std::function<void()>& ask);

    /// The sound server's answer to the question of this stretch of zeros. Late answers are dropped.
    Alarm answered(bool muted);

private:
    std::optional<HostTime> m_since;   ///< Of the zeros while the film runs.
    std::optional<HostTime> m_askedAt; ///< In this stretch of zeros.
    bool m_answered = false;           ///< In this stretch.
    bool m_heard = false;              ///< Sound in this run.
    bool m_warned = false;
};

} // namespace velisto
