/*
 * Paces a writer as a sound device would, though nothing sounds: a stream counts the frames it is
 * given and compares them with the clock time since it was opened.
 */
#include "platform/audio/SilentSpeaker.h"

#include "base/Job.h"

namespace velisto {

namespace {

constexpr std::chrono::milliseconds lookInterval{20};

class SilentStream : public SpeakerStream {
public:
    explicit SilentStream(const HostClock& clock)
        : m_clock(clock)
        , m_start(clock.now())
    {}

    void write(std::span<const float> samples, const std::stop_token& stop) override
    {
        // Looks only at earlier writes, so the first returns at once. After one second of sound,
        // the next waits until 0.85 s are heard.
        while (playbackFormat.secondsOf(m_written) > heard() + lead && sleepFor(lookInterval, stop)) {
        }
        m_written += playbackFormat.framesIn(samples);
    }

    double heard() const override { return (m_clock.now() - m_start).count(); }

private:
    const HostClock& m_clock;
    const HostTime m_start;
    qint64 m_written = 0;
};

} // namespace

SilentSpeaker::SilentSpeaker(const HostClock& clock)
    : m_clock(clock)
{}

std::unique_ptr<SpeakerStream> SilentSpeaker::open()
{
    return std::make_unique<SilentStream>(m_clock);
}

} // namespace velisto
