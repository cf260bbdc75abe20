#pragma once

#include "base/Observable.h"
#include "platform/HostClock.h"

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

/// Notices a muted microphone: even a quiet room gives more than exact zeros.
class SilenceWatch {
public:
    /// True once, when the input has been silent for three seconds of running film.
    bool update(float peak, bool playing, HostTime now);

private:
    std::optional<HostTime> m_since;
    bool m_warned = false;
};

} // namespace velisto
