#pragma once

#include "platform/HostClock.h"
#include "recording/SampleTape.h"

namespace velisto {

/// One closed stretch of recording.
struct Take {
    /// In the reading mode they begin at film time 0:00, in the free mode at `firstAudio`.
    SampleTape samples;
    double sampleRate = 0;
    double firstAudio = 0; ///< The film time of the first recorded sample.
    HostTime startHost;    ///< When that sample was heard.

    double duration() const { return static_cast<double>(samples.size()) / sampleRate; }
};

} // namespace velisto
