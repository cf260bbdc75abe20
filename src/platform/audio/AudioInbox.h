#pragma once

#include "platform/HostClock.h"

#include <mutex>
#include <vector>

namespace velisto {

/// Mono samples that were heard without a gap.
struct SampleRun {
    HostTime host; ///< When the first one was heard.
    std::vector<float> samples;
};

/// Where the audio thread leaves what it has captured until another thread collects it. Nothing is ever dropped, and
/// neither side waits for the other's work.
class AudioInbox {
public:
    struct Contents {
        std::vector<SampleRun> items; ///< In the order of capture; none is empty.
        float peak = 0;               ///< The largest magnitude among them.
    };

    void push(SampleRun run);
    Contents drain();

private:
    std::mutex m_lock;
    Contents m_contents;
};

} // namespace velisto
