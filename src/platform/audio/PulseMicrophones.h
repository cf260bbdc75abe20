#pragma once

#include "base/Job.h"
#include "platform/audio/Microphones.h"
#include "platform/audio/PulseConnection.h"

#include <QTimer>

namespace velisto {

/// The inputs of the PulseAudio or PipeWire server. A server that starts late or comes back is found again.
class PulseMicrophones : public Microphones {
public:
    PulseMicrophones();

    /// Never undetermined: nothing asks the user here. Denied when the server refuses this program.
    Access access() override;
    void requestAccess(std::function<void(bool granted)> answer) override;
    Result<std::unique_ptr<MicCapture>> capture(const QString& uid, AudioInbox& inbox,
                                                MicCapture::FailureHandler failed) override;

private:
    QList<AudioInput> listAndSubscribe(const std::stop_token& stop);
    void refreshSoon();
    void refresh();

    QTimer m_reconnect;
    PulseConnection m_connection{[this] { refreshSoon(); }};
    Job m_listing;
};

} // namespace velisto
