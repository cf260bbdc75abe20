/*
 * Plays float samples through a PulseAudio stream and tells how many seconds of them have been
 * heard. `write` connects when needed, waits for room and sends; if that fails without a stop, the
 * stream switches for good to the fallback. The clock runs from `m_origin`, set by timing reports,
 * and halts at `m_audible`. `m_clockMutex` guards the clock and the connection's lock guards the
 * stream; where both are needed, the connection's lock is taken first.
 */
#include "platform/audio/PulseSpeaker.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <mutex>
#include <optional>

namespace velisto {

namespace {

constexpr pa_sample_spec sampleSpec{PA_SAMPLE_FLOAT32NE, playbackFormat.rate, playbackFormat.channels};
constexpr double bytesPerSecond = sizeof(float) * playbackFormat.rate * playbackFormat.channels;
/// The portions in which the server asks for sound, and so the latency asked of the device.
constexpr double portion = 0.02;

// Rounds down to whole frames: at 48000 Hz, 0.02 s are 960 frames.
uint32_t bytesFor(double seconds)
{
    return static_cast<uint32_t>(pa_usec_to_bytes(static_cast<pa_usec_t>(seconds * PA_USEC_PER_SEC), &sampleSpec));
}

class PulseStream : public SpeakerStream {
public:
    PulseStream(PulseConnection& connection, Speaker& fallback)
        : m_connection(connection)
        , m_fallback(fallback)
    {}

    ~PulseStream() override { close(); }

    void write(std::span<const float> samples, const std::stop_token& stop) override
    {
        // A stop also makes `send` return false, but that says nothing about the server. After a
        // real failure the same samples go to the fallback below, so their time still counts.
        if (!m_silent && !send(samples, stop) && !stop.stop_requested())
            fallSilent();
        if (m_silent)
            m_silent->write(samples, stop);
        if (stop.stop_requested())
            close();
    }

    double heard() const override
    {
        const std::scoped_lock lock(m_clockMutex);
        // From the switch on, `m_heard` stays fixed and serves as the base to which the fallback's
        // time is added.
        if (m_silent)
            return m_heard + m_silent->heard();
        catchUp();
        return m_heard;
    }

private:
    void catchUp() const
    {
        // With the origin 3 s ago and 2.5 s audible, this gives 2.5. If a newer report moves the
        // origin so that only 2.3 s have passed, it stays at 2.5: the clock never runs backwards.
        if (m_origin)
            m_heard = std::max(m_heard, std::min((HostClock().now() - *m_origin).count(), m_audible));
    }

    bool send(std::span<const float> samples, const std::stop_token& stop)
    {
        const std::scoped_lock lock(m_connection);
        if (!m_stream && !connect(stop))
            return false;
        const auto hasFailed = [this] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)); };
        const auto hasRoom = [this] {
            return pa_stream_get_state(m_stream) == PA_STREAM_READY && pa_stream_writable_size(m_stream) > 0;
        };
        // A failed stream ends the wait as well, and the write then returns an error. Without a
        // function to free them, libpulse copies the samples, so the span need not outlive the
        // call.
        if (!m_connection.waitUntil([&] { return hasFailed() || hasRoom(); }, stop)
            || pa_stream_write(m_stream, samples.data(), samples.size_bytes(), nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return false;

        const std::scoped_lock clockLock(m_clockMutex);
        m_written += playbackFormat.framesIn(samples);
        // While the device is not running, the limit stays where the last report put it, so new
        // samples do not move the clock before they can sound.
        if (m_isRunning)
            m_audible = playbackFormat.secondsOf(m_written);
        return true;
    }

    bool connect(const std::stop_token& stop)
    {
        pa_context* context = m_connection.connect(stop);
        m_stream = context ? pa_stream_new(context, "Wiedergabe", &sampleSpec, nullptr) : nullptr;
        if (!m_stream)
            return false;
        // The callbacks are in place before connecting, so no change of state is missed. If
        // connecting fails, the stream stays in `m_stream` until `close` releases it.
        listen(this);
        constexpr auto serversChoice = static_cast<uint32_t>(-1);
        const pa_buffer_attr buffer{.maxlength = serversChoice,
                                    .tlength = bytesFor(lead),
                                    .prebuf = serversChoice,
                                    .minreq = bytesFor(portion),
                                    .fragsize = serversChoice};
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_EARLY_REQUESTS | PA_STREAM_AUTO_TIMING_UPDATE);
        return pa_stream_connect_playback(m_stream, nullptr, &buffer, flags, nullptr, nullptr) == 0;
    }

    /// With null, ends the callbacks.
    void listen(PulseStream* self)
    {
        const auto unlessEnded = [self](auto* callback) { return self ? callback : nullptr; };
        pa_stream_set_state_callback(m_stream, unlessEnded(wake), self);
        pa_stream_set_write_callback(m_stream, unlessEnded(wakeForRoom), self);
        pa_stream_set_latency_update_callback(m_stream, unlessEnded(noteTiming), self);
        pa_stream_set_started_callback(m_stream, unlessEnded(askForTiming), self);
        pa_stream_set_underflow_callback(m_stream, unlessEnded(askForTiming), self);
    }

    static void wake(pa_stream*, void* self) { static_cast<PulseStream*>(self)->m_connection.wake(); }
    static void wakeForRoom(pa_stream* stream, size_t, void* self) { wake(stream, self); }

    // Starting and running dry change whether the clock may run, so a report is requested at once
    // instead of waiting for the next automatic one. It arrives in `noteTiming`.
    static void askForTiming(pa_stream* stream, void*)
    {
        if (pa_operation* request = pa_stream_update_timing_info(stream, nullptr, nullptr))
            pa_operation_unref(request);
    }

    static void noteTiming(pa_stream* stream, void* data)
    {
        const pa_timing_info* timing = pa_stream_get_timing_info(stream);
        if (!timing || timing->read_index_corrupt)
            return;
        // If 5 s have been handed over and the device still holds 0.04 s, 4.96 s have been heard,
        // and the origin lies that long before the report's stamp.
        const double handedToDevice = static_cast<double>(timing->read_index) / bytesPerSecond;
        const Seconds position(handedToDevice - static_cast<double>(timing->sink_usec) / PA_USEC_PER_SEC);

        auto& self = *static_cast<PulseStream*>(data);
        const std::scoped_lock lock(self.m_clockMutex);
        self.m_isRunning = timing->playing != 0;
        // While running, the clock may go on to the end of what was written. Once playback has
        // stalled, it may only finish what the device was given; the old origin stays in use for
        // that.
        self.m_audible = self.m_isRunning ? playbackFormat.secondsOf(self.m_written) : handedToDevice;
        if (self.m_isRunning)
            self.m_origin = PulseConnection::hostTimeOf(timing->timestamp) - position;
    }

    void fallSilent()
    {
        // Closing first ends the callbacks, so no report can change the clock any more, and it
        // lets go of the connection's lock before the clock's is taken. `catchUp` has to come
        // before `m_silent` is set, because `heard` no longer calls it afterwards.
        close();
        const std::scoped_lock lock(m_clockMutex);
        catchUp();
        m_silent = m_fallback.open();
    }

    void close()
    {
        const std::scoped_lock lock(m_connection);
        if (!m_stream)
            return;
        // Removed first, so that disconnecting calls nothing back. Clearing `m_stream` below makes
        // a repeated `close` harmless, such as the destructor's after a stop.
        listen(nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(std::exchange(m_stream, nullptr));
    }

    PulseConnection& m_connection;
    Speaker& m_fallback;
    pa_stream* m_stream = nullptr;

    mutable std::mutex m_clockMutex;
    std::unique_ptr<SpeakerStream> m_silent; ///< Keeps the time once the server is gone.
    std::optional<HostTime> m_origin;        ///< When the first sample was heard, by the newest timing report.
    qint64 m_written = 0;
    bool m_isRunning = false;
    double m_audible = 0; ///< The clock stops here, so that it waits for a writer that has fallen behind.
    mutable double m_heard = 0;
};

} // namespace

std::unique_ptr<SpeakerStream> PulseSpeaker::open()
{
    // Nothing is connected yet; the first `write` does that.
    return std::make_unique<PulseStream>(m_connection, m_silent);
}

} // namespace velisto
