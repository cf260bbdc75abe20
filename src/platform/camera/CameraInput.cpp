#include "platform/camera/CameraInput.h"

#include "base/Job.h"
#include "base/Numbers.h"
#include "platform/media/Ffmpeg.h"

extern "C" {
#include <libavdevice/avdevice.h>
}

#include <QDeadlineTimer>

#include <mutex>

namespace velisto {

namespace {

using namespace std::chrono_literals;

constexpr auto longestSilence = 5s;
constexpr auto pollInterval = 4ms;
/// A driver's stamp that is further from the present than this is not on the host's clock.
constexpr Seconds longestLatency = 1s;

HostTime hostTimeOf(qint64 microseconds)
{
    return HostTime(std::chrono::microseconds(microseconds));
}

} // namespace

Result<CameraInput> CameraInput::open(const CameraSource& source, const HostClock& clock)
{
    static std::once_flag once;
    std::call_once(once, avdevice_register_all);

    AVDictionary* options = nullptr;
    for (const auto& [key, value] : source.options.toStdMap())
        av_dict_set(&options, qUtf8Printable(key), qUtf8Printable(value), 0);
    // A read that blocks could not be stopped when the device hangs.
    AVFormatContext* opened = q_check_ptr(avformat_alloc_context());
    opened->flags |= AVFMT_FLAG_NONBLOCK;
    const int code = avformat_open_input(&opened, qUtf8Printable(source.address),
                                         av_find_input_format(qUtf8Printable(source.format)), &options);
    av_dict_free(&options);
    if (code < 0)
        return fail(ffmpegError(code));

    FormatHandle format(opened);
    if (format->nb_streams != 1 || format->streams[0]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
        return fail(ffmpegError(AVERROR_STREAM_NOT_FOUND));
    return openDecoder(*format->streams[0]).map([&](CodecHandle decoder) {
        return CameraInput(std::move(format), std::move(decoder), clock);
    });
}

CameraInput::CameraInput(FormatHandle format, CodecHandle decoder, const HostClock& clock)
    : m_format(std::move(format))
    , m_decoder(std::move(decoder))
    , m_clock(clock)
{}

std::optional<Shot> CameraInput::next(const std::stop_token& stop)
{
    const QDeadlineTimer deadline(longestSilence);
    FrameHandle frame = makeFrame();
    while (!stop.stop_requested() && !deadline.hasExpired()) {
        if (avcodec_receive_frame(m_decoder.get(), frame.get()) == 0) {
            // Unlike films, webcams use BT.601 at every size.
            if (frame->colorspace == AVCOL_SPC_UNSPECIFIED)
                frame->colorspace = AVCOL_SPC_SMPTE170M;
            const HostTime time = hostTimeOf(frame->pts);
            return Shot{VideoFrame(std::move(frame)), time};
        }
        const PacketHandle packet = makePacket();
        const int code = av_read_frame(m_format.get(), packet.get());
        if (code >= 0)
            decode(*packet);
        else if (code == AVERROR(EAGAIN))
            sleepFor(pollInterval, stop);
        else
            break;
    }
    return std::nullopt;
}

/// A damaged picture is passed over: webcams send some, above all while they start.
void CameraInput::decode(const AVPacket& packet)
{
    // A raw frame would share the driver's buffer, which is unmapped when the device closes.
    const PacketHandle copy = makePacket();
    if (packet.size == 0 || av_new_packet(copy.get(), packet.size) < 0)
        return;
    std::copy_n(packet.data, packet.size, copy->data);

    const HostTime now = m_clock.now();
    const HostTime stamp = hostTimeOf(av_rescale_q(packet.pts, m_format->streams[0]->time_base, {1, AV_TIME_BASE}));
    const HostTime taken = std::chrono::abs(now - stamp) < longestLatency ? stamp : now;
    copy->pts = rounded<qint64>(taken.time_since_epoch().count() * AV_TIME_BASE);
    avcodec_send_packet(m_decoder.get(), copy.get());
}

} // namespace velisto
