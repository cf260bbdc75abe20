#pragma once

#include "platform/audio/Microphones.h"
#include "platform/audio/PulseConnection.h"

#include <deque>
#include <memory>

struct pa_stream;

namespace velisto {

/// A recording stream of the sound server. Its buffers are stamped from the server's timing reports, so a stamp says
/// when the sound reached the device, however late the buffer arrives here.
class PulseCapture : public MicCapture {
public:
    PulseCapture(PulseConnection& connection, uint32_t sampleRate, AudioInbox& inbox, FailureHandler failed);
    ~PulseCapture() override;
    Q_DISABLE_COPY_MOVE(PulseCapture)

    /// Needs the connection's lock. Returns when the stream runs or has been refused.
    bool open(pa_context* context, const QString& source);

    double sampleRate() const override { return m_sampleRate; }
    void askWhetherMuted(std::function<void(bool muted)> answered) override;

private:
    Seconds durationOf(qint64 samples) const { return Seconds(static_cast<double>(samples) / m_sampleRate); }

    // On the audio thread.
    void stateChanged();
    void samplesArrived();
    void timingReported();
    void readSamples();

    PulseConnection& m_connection;
    const uint32_t m_sampleRate;
    AudioInbox& m_inbox;
    const FailureHandler m_failed;
    QObject m_mainThread;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); ///< For answers that come after the capture ended.

    // Guarded by the connection's lock.
    pa_stream* m_stream = nullptr;
    std::deque<HostTime> m_origins; ///< When the stream's first sample was heard, by each of the latest reports.
    qint64 m_samplesRead = 0;
};

} // namespace velisto
