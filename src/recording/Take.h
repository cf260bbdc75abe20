#pragma once

#include "platform/HostClock.h"
#include "recording/SampleTape.h"

#include <QList>

namespace velisto {

/// Sample positions of a take, from `from` up to but not including `to`.
struct SampleSpan {
    qint64 from = 0;
    qint64 to = 0;

    bool operator==(const SampleSpan&) const = default;
};

/// One closed stretch of recording.
struct Take {
    /// In the reading mode they begin at film time 0:00, in the free mode at `firstAudio`.
    SampleTape samples;
    double sampleRate = 0;
    double firstAudio = 0; ///< The film time of the first recorded sample.
    HostTime startHost;    ///< When that sample was heard.
    /// Where the microphone recorded into `samples`, in order and apart, whatever it heard there. The rest is the
    /// silence before the take began and of jumps forward.
    QList<SampleSpan> recorded;

    double duration() const { return static_cast<double>(samples.size()) / sampleRate; }
};

} // namespace velisto
