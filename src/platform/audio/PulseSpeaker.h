#pragma once

#include "platform/audio/PulseConnection.h"
#include "platform/audio/SilentSpeaker.h"

namespace velisto {

/// The sound server's default output. A stream that finds no server, or loses it, goes on in silence; the next one
/// looks for the server again.
class PulseSpeaker : public Speaker {
public:
    std::unique_ptr<SpeakerStream> open() override;

private:
    PulseConnection m_connection;
    HostClock m_clock;
    SilentSpeaker m_silent{m_clock};
};

} // namespace velisto
