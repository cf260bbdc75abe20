#pragma once

#include "platform/HostClock.h"
#include "platform/audio/Speaker.h"

namespace velisto {

/// Drops the sound and keeps time by a clock, from the moment a stream is opened.
class SilentSpeaker : public Speaker {
public:
    explicit SilentSpeaker(const HostClock& clock);

    std::unique_ptr<SpeakerStream> open() override;

private:
    const HostClock& m_clock;
};

} // namespace velisto
