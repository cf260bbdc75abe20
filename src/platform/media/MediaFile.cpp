/*
 * Opens a local film or sound file with FFmpeg, picks its first usable picture and sound track,
 * and converts between container stamps and film time. `open` opens the byte stream once, and
 * `start` builds the demuxer on it; `seek` may call `start` again on that same stream. This
 * replaces `m_format` and its streams, so an `AVStream*` obtained before a `seek` must be fetched
 * anew. `seek` needs an earlier `select`, while `nextPacket` works without one and then gives the
 * packets of all tracks.
 */
#include "platform/media/MediaFile.h"

#include "base/Numbers.h"
#include "platform/media/Ffmpeg.h"
#include "platform/media/Pixels.h"

#include <QFile>
#include <QFileInfo>

#include <span>

namespace velisto {

namespace {

/// Sound codecs begin a little before the first picture, to warm up. That lead is no part of the film.
constexpr double longestWarmUp = 0.1;
constexpr double lowestFrameRate = 0.5;
constexpr double highestFrameRate = 1000;

// Cover art is stored as a video stream too, so it is skipped, as is a track without a size or
// sample rate. Null if nothing is left.
AVStream* firstStream(const AVFormatContext& format, AVMediaType type)
{
    for (AVStream* stream : std::span(format.streams, format.nb_streams)) {
        const AVCodecParameters& codec = *stream->codecpar;
        const bool isEmpty =
            type == AVMEDIA_TYPE_VIDEO ? codec.width <= 0 || codec.height <= 0 : codec.sample_rate <= 0;
        if (codec.codec_type == type && !isEmpty && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return stream;
    }
    return nullptr;
}

double secondsOf(qint64 stamp, AVRational unit)
{
    // AV_NOPTS_VALUE is the smallest 64-bit integer, and would become a hugely negative time if it
    // were multiplied.
    return stamp == AV_NOPTS_VALUE ? 0 : static_cast<double>(stamp) * av_q2d(unit);
}

// Film time 0 is the first picture if that comes less than 0.1 s after the earliest stamp. With
// sound from 0 and a picture from 0.021 the origin is 0.021, and the lead gets negative times.
// With a picture from 0.5 it stays 0, and the film begins with sound alone.
double originOf(const AVFormatContext& format, const AVStream* picture)
{
    const double start = secondsOf(format.start_time, {1, AV_TIME_BASE});
    const double firstPicture = picture ? secondsOf(picture->start_time, picture->time_base) : start;
    return firstPicture - start < longestWarmUp ? firstPicture : start;
}

} // namespace

Result<MediaFile> MediaFile::open(const QString& path)
{
    // A missing path passes this test, so that `avio_open` can report the actual cause.
    if (const QFileInfo file(path); file.exists() && !file.isFile())
        return fail(ffmpegError(AVERROR_INVALIDDATA));

    // With the explicit protocol, a name such as `a:b.mp4` is not taken for an address of protocol
    // `a`.
    const QByteArray address = "file:" + QFile::encodeName(path);
    AVIOContext* opened = nullptr;
    if (const int code = avio_open(&opened, address, AVIO_FLAG_READ); code < 0)
        return fail(ffmpegError(code));
    MediaFile file(address, FileHandle(opened));
    return file.start().map([&] { return std::move(file); });
}

MediaFile::MediaFile(QByteArray address, FileHandle file)
    : m_address(std::move(address))
    , m_file(std::move(file))
{}

Result<void> MediaFile::start()
{
    // On a restart the stream stands wherever reading stopped.
    avio_seek(m_file.get(), 0, SEEK_SET);
    AVFormatContext* opened = q_check_ptr(avformat_alloc_context());
    // Given a stream beforehand, FFmpeg reads from it instead of opening the address, and leaves
    // closing it to `m_file`.
    opened->pb = m_file.get();
    av_opt_set(opened, "protocol_whitelist", "file", 0);
    // On failure this call frees the context itself, so the handle may take it over only
    // afterwards.
    if (const int code = avformat_open_input(&opened, m_address, nullptr, nullptr); code < 0)
        return fail(ffmpegError(code));
    FormatHandle format(opened);
    if (const auto probed = checked(avformat_find_stream_info(opened, nullptr)); !probed)
        return probed;

    AVStream* picture = firstStream(*format, AVMEDIA_TYPE_VIDEO);
    AVStream* sound = firstStream(*format, AVMEDIA_TYPE_AUDIO);
    // A file that was overwritten in place may have lost the track that is being read.
    if ((m_picture && !picture) || (m_sound && !sound))
        return fail(ffmpegError(AVERROR_INVALIDDATA));
    // The old streams die with the old context here, so both pointers must be replaced at once. A
    // restart that fails earlier leaves these members as they were.
    m_format = std::move(format);
    m_picture = picture;
    m_sound = sound;
    m_origin = originOf(*m_format, m_picture);
    return {};
}

PictureFormat MediaFile::pictureFormat() const
{
    const AVCodecParameters& codec = *m_picture->codecpar;
    const AVRational pixelAspect = av_guess_sample_aspect_ratio(m_format.get(), m_picture, nullptr);
    PictureFormat format{.size = inSquarePixels({codec.width, codec.height}, pixelAspect)};
    // A quarter turn has 0 here and swaps the sides: 1920x1080 becomes 1080x1920.
    if (uprightTransform().m11() == 0)
        format.size.transpose();
    // The later plausible value wins, so the average goes before the base rate. An unknown rate of
    // 0/0 is NaN, fails both comparisons and changes nothing; if both fail, the default of 30
    // stays.
    for (const AVRational stated : {m_picture->r_frame_rate, m_picture->avg_frame_rate}) {
        if (const double rate = av_q2d(stated); rate >= lowestFrameRate && rate <= highestFrameRate)
            format.frameRate = rate;
    }
    return format;
}

// Reduces the display matrix to a quarter turn, possibly mirrored, and drops its scale and shift.
// Rows beginning (0, 65536) and (-65536, 0) give {0, 1, -1, 0, 0, 0}.
QTransform MediaFile::uprightTransform() const
{
    std::array<qint32, 9> matrix{};
    size_t size = 0;
    const uint8_t* stated = av_stream_get_side_data(m_picture, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!stated || size < sizeof matrix)
        return {};
    std::memcpy(matrix.data(), stated, sizeof matrix);
    const auto sign = [&](size_t index) { return matrix[index] < 0 ? -1.0 : 1.0; };
    // The smallest 32-bit integer has no positive counterpart, hence the wider type.
    if (std::abs(qint64{matrix[0]}) >= std::abs(qint64{matrix[1]}))
        return {sign(0), 0, 0, sign(4), 0, 0};
    return {0, sign(1), sign(3), 0, 0, 0};
}

double MediaFile::measureDuration()
{
    // A duration that FFmpeg only estimated from the bit rate is not used. The packets are then
    // read from the current position, which leaves the file at its end, and a read error ends the
    // count as the end does.
    if (m_format->duration > 0 && m_format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE)
        return secondsOf(m_format->duration, AVRational{1, AV_TIME_BASE});

    double end = 0;
    for (auto packet = nextPacket(); packet && *packet; packet = nextPacket()) {
        const AVStream& stream = *m_format->streams[(*packet)->stream_index];
        end = std::max(end, timeOf((*packet)->pts, stream) + secondsOf((*packet)->duration, stream.time_base));
    }
    return end;
}

bool MediaFile::hasExactStamps() const
{
    // The demuxer's name is a list such as `matroska,webm`, so one entry is matched, not the
    // whole.
    return av_match_name("mov", m_format->iformat->name) || av_match_name("matroska", m_format->iformat->name);
}

double MediaFile::timeOf(qint64 stamp, const AVStream& stream) const
{
    return secondsOf(stamp, stream.time_base) - m_origin;
}

// The inverse of `timeOf`, to the nearest tick: with origin 0.5 and a unit of 1/1000, time 2 gives
// 2500.
qint64 MediaFile::stampOf(double time, const AVStream& stream) const
{
    return rounded<qint64>((time + m_origin) / av_q2d(stream.time_base));
}

Result<AVStream*> MediaFile::select(Track track)
{
    AVStream* selected = track == Track::picture ? m_picture : m_sound;
    if (!selected)
        return fail(track == Track::picture ? MediaError::noPicture() : MediaError::noSound());
    m_selected = track;
    for (AVStream* stream : std::span(m_format->streams, m_format->nb_streams))
        stream->discard = stream == selected ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    return selected;
}

Result<PacketHandle> MediaFile::nextPacket()
{
    const AVStream* selected = m_selected == Track::picture ? m_picture : m_sound;
    // A rejected packet is unreferenced before the next read, so one packet serves the whole loop.
    for (PacketHandle packet = makePacket();; av_packet_unref(packet.get())) {
        const int code = av_read_frame(m_format.get(), packet.get());
        if (code >= 0 && (!m_selected || packet->stream_index == selected->index))
            return packet;
        // A file that is cut off or garbled ends there; only the disk's own failure is an error.
        if (code < 0 && m_format->pb && m_format->pb->error < 0)
            return fail(ffmpegError(m_format->pb->error));
        if (code < 0)
            return nullptr;
    }
}

Result<void> MediaFile::seek(double time)
{
    // At time 0 or before, or if FFmpeg cannot seek, the demuxer is rebuilt. Its new streams know
    // nothing of the earlier choice, so `select` has to follow `start`.
    const AVStream& stream = m_selected == Track::picture ? *m_picture : *m_sound;
    if (time > 0 && av_seek_frame(m_format.get(), stream.index, stampOf(time, stream), AVSEEK_FLAG_BACKWARD) >= 0)
        return {};

    // Only a fresh start brings back what lies before the first time stamp, and it works in every container.
    return start().and_then([this] { return select(*m_selected); }).map([](AVStream*) {});
}

} // namespace velisto
