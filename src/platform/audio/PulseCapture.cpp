/*
 * Records mono float samples from one PulseAudio source and pushes them to the inbox as runs
 * stamped with the time they were heard. The stream's callbacks run on the connection's thread
 * with its lock held. Timing reports yield estimates of when the first sample was heard, and each
 * run is stamped with the earliest estimate plus the length of everything read before it. Failures
 * and mute answers are queued to the main thread. `open` has to create the stream before anything
 * else can be asked of it.
 */
#include "platform/audio/PulseCapture.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

#include <pulse/pulseaudio.h>

namespace velisto {

namespace {

constexpr pa_usec_t bufferLength = 10 * PA_USEC_PER_MSEC;

/// Whatever holds a report up makes the sound seem younger than it is, so the earliest of a few is the best.
constexpr size_t reportsKept = 5;

/// How long the first samples wait for those reports.
constexpr Seconds longestWait{0.2};

Seconds secondsOf(pa_usec_t microseconds)
{
    return std::chrono::microseconds(microseconds);
}

} // namespace

PulseCapture::PulseCapture(PulseConnection& connection, uint32_t sampleRate, AudioInbox& inbox, FailureHandler failed)
    : m_connection(connection)
    , m_sampleRate(sampleRate)
    , m_inbox(inbox)
    , m_failed(std::move(failed))
{}

PulseCapture::~PulseCapture()
{
    if (!m_stream)
        return;
    // Under the lock no callback is running, and once they are removed none can reach the dying
    // object. A stream that `open` created but could not start is released here too.
    const std::scoped_lock lock(m_connection);
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_read_callback(m_stream, nullptr, nullptr);
    pa_stream_set_latency_update_callback(m_stream, nullptr, nullptr);
    pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
}

bool PulseCapture::open(pa_context* context, const QString& source)
{
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, m_sampleRate, 1};
    m_stream = pa_stream_new(context, "Aufnahme", &format, nullptr);
    if (!m_stream)
        return false;
    pa_stream_set_state_callback(
        m_stream, [](pa_stream*, void* self) { static_cast<PulseCapture*>(self)->stateChanged(); }, this);
    pa_stream_set_read_callback(
        m_stream, [](pa_stream*, size_t, void* self) { static_cast<PulseCapture*>(self)->samplesArrived(); }, this);
    pa_stream_set_latency_update_callback(
        m_stream, [](pa_stream*, void* self) { static_cast<PulseCapture*>(self)->timingReported(); }, this);

    // The largest value leaves a field to the server. Only the fragment size is chosen: 10 ms at
    // 48000 Hz are 480 samples, or 1920 bytes.
    constexpr auto serversChoice = std::numeric_limits<uint32_t>::max();
    const pa_buffer_attr buffer{serversChoice, serversChoice, serversChoice, serversChoice,
                                static_cast<uint32_t>(pa_usec_to_bytes(bufferLength, &format))};
    // A stream that may be moved would go on with another microphone when its own is unplugged.
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(m_stream, qUtf8Printable(source), &buffer, flags) < 0)
        return false;
    // The wait gives up the lock so that `stateChanged` can run and wake it. A stream still being
    // created when patience runs out counts as refused.
    m_connection.waitUntil([this] { return pa_stream_get_state(m_stream) != PA_STREAM_CREATING; });
    return pa_stream_get_state(m_stream) == PA_STREAM_READY;
}

void PulseCapture::askWhetherMuted(std::function<void(bool muted)> answered)
{
    struct Question {
        std::weak_ptr<bool> asker;
        std::function<void(bool)> answered;
        bool muted = false;
    };
    const std::scoped_lock lock(m_connection);
    const uint32_t source = pa_stream_get_device_index(m_stream);
    if (source == PA_INVALID_INDEX)
        return;
    // libpulse calls this for the source with `last` at 0, then once more with a positive value at
    // the end or a negative one on an error. The answer is sent only at a proper end, but the
    // question is freed in both cases.
    const auto note = [](pa_context*, const pa_source_info* info, int last, void* asked) {
        auto* const question = static_cast<Question*>(asked);
        // A volume of nothing mutes as well as the switch does.
        if (info && last == 0)
            question->muted = question->muted || info->mute || pa_cvolume_is_muted(&info->volume);
        if (last == 0)
            return;
        if (last > 0) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [asker = question->asker, answered = std::move(question->answered), muted = question->muted] {
                    // The weak pointer expires with the capture, so an answer that arrives too
                    // late is dropped.
                    if (asker.lock())
                        answered(muted);
                },
                Qt::QueuedConnection);
        }
        delete question; // NOLINT(cppcoreguidelines-owning-memory): the server hands it back once, at the end.
    };
    auto* const question = new Question{m_alive, std::move(answered)}; // NOLINT(cppcoreguidelines-owning-memory)
    pa_operation* const operation =
        pa_context_get_source_info_by_index(pa_stream_get_context(m_stream), source, note, question);
    // Without an operation the callback never comes, so the question has to be freed here.
    if (!operation) {
        delete question; // NOLINT(cppcoreguidelines-owning-memory)
        return;
    }
    pa_operation_unref(operation);
}

void PulseCapture::stateChanged()
{
    m_connection.wake();
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)))
        return;
    // If the link itself is still ready, only the stream has gone, which is taken as an unplugged
    // device.
    const bool serverLives = pa_context_get_state(pa_stream_get_context(m_stream)) == PA_CONTEXT_READY;
    const Error error =
        serverLives ? Failure::unplugged() : Failure::broken("Die Verbindung zum Tonserver ist abgerissen.");
    // The receiver is a member, so a queued call is dropped when the capture is destroyed first,
    // as happens when `open` fails. The call holds its own copy of the handler, which therefore
    // survives destroying the capture.
    QMetaObject::invokeMethod(
        &m_mainThread, [failed = m_failed, error] { failed(error); }, Qt::QueuedConnection);
}

void PulseCapture::samplesArrived()
{
    // A stream's first stamps place a take, so they get a report with every buffer until there are enough.
    if (m_origins.size() < reportsKept) {
        // Giving up the reference does not cancel the request; its result arrives through
        // `timingReported`.
        if (pa_operation* const report = pa_stream_update_timing_info(m_stream, nullptr, nullptr))
            pa_operation_unref(report);
    }
    readSamples();
}

void PulseCapture::timingReported()
{
    const pa_timing_info* const report = pa_stream_get_timing_info(m_stream);
    // Before its first sample a device that is waking up cannot say when that will be.
    if (!report || report->write_index <= 0)
        return;
    // The index counts bytes: 96000 of them are 24000 samples, or 0.5 s at 48000 Hz. With another
    // 0.03 s under way, the first sample was heard 0.53 s before the report's stamp.
    const Seconds delivered = durationOf(report->write_index / qint64{sizeof(float)});
    // Converted before subtracting, since the unsigned microseconds would wrap if the sink's share
    // were the larger one.
    const Seconds underWay = secondsOf(report->source_usec) - secondsOf(report->sink_usec);
    m_origins.push_back(PulseConnection::hostTimeOf(report->timestamp) - delivered - underWay);
    if (m_origins.size() > reportsKept)
        m_origins.pop_front();
    readSamples();
}

void PulseCapture::readSamples()
{
    const Seconds waiting = durationOf(static_cast<qint64>(pa_stream_readable_size(m_stream) / sizeof(float)));
    // Nothing is lost by returning: the samples stay in the stream's buffer, and the next buffer
    // or report tries again. Once reading has begun, it no longer waits.
    if (m_samplesRead == 0 && m_origins.size() < reportsKept && waiting < longestWait)
        return;
    // Without a report, the oldest unread sample is taken to be as old as the waiting sound is
    // long; going back by what was already read leads to the first sample.
    const HostTime origin =
        m_origins.empty() ? HostClock().now() - waiting - durationOf(m_samplesRead) : std::ranges::min(m_origins);
    const void* data = nullptr;
    size_t bytes = 0;
    while (pa_stream_peek(m_stream, &data, &bytes) == 0 && bytes > 0) {
        std::vector<float> samples(bytes / sizeof(float));
        if (data) // Otherwise it is a hole, which stays silent.
            std::memcpy(samples.data(), data, samples.size() * sizeof(float));
        // Dropping invalidates `data`, so it has to follow the copy. A hole must be dropped as
        // well, or the loop would get it again.
        pa_stream_drop(m_stream);
        // Taken before the count grows: after 4800 samples at 48000 Hz the next run starts 0.1 s
        // after the origin.
        const Seconds offset = durationOf(m_samplesRead);
        m_samplesRead += std::ssize(samples);
        m_inbox.push({origin + offset, std::move(samples)});
    }
}

} // namespace velisto
