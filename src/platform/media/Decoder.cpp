/*
 * Turns the packets of one track into frames with film times. Packets are fed until the codec
 * yields a frame; the end of the file drains the codec, and an empty result follows its last
 * frame. A seek resets the state that belongs to the old place, then decodes one frame to see
 * where it has landed.
 */
#include "platform/media/Decoder.h"

#include "platform/media/Ffmpeg.h"

namespace velisto {

Result<Decoder> Decoder::open(const QString& path, MediaFile::Track track)
{
    auto file = MediaFile::open(path);
    if (!file)
        return fail(file.error());
    return file->select(track)
        .and_then([](const AVStream* stream) { return openDecoder(*stream); })
        .map([&](CodecHandle codec) { return Decoder(std::move(*file), std::move(codec)); });
}

Decoder::Decoder(MediaFile file, CodecHandle codec)
    : m_file(std::move(file))
    , m_codec(std::move(codec))
{}

Result<Decoder::Decoded> Decoder::next()
{
    m_isAtStart = false;
    FrameHandle frame = makeFrame();
    while (true) {
        const int code = avcodec_receive_frame(m_codec.get(), frame.get());
        if (code == 0)
            return stamped(std::move(frame));
        // Any code but zero counts as a need for more input until draining has begun; from then on
        // it means the end.
        if (m_isDrained)
            return Decoded{};
        if (const auto fed = feed(); !fed)
            return fail(fed.error());
    }
}

Result<Decoder::Decoded> Decoder::seek(double time)
{
    // Some containers land behind the target, or on no frame at all: then ever earlier places are tried.
    for (double back = 0;; back = back * 2 + 1) {
        // For a target of 10 seconds the places are 10, 9, 7, 3 and -5. Whatever comes first from
        // zero or below is accepted, which ends the loop.
        const double place = time - back;
        if (!m_isAtStart || place > 0) {
            if (const auto moved = m_file.seek(place); !moved)
                return fail(moved.error());
            avcodec_flush_buffers(m_codec.get());
        }
        m_isDrained = false;
        m_expected = std::max(place, 0.0);
        m_latestSkipped = never;
        auto first = next();
        if (!first || place <= 0 || (first->frame && first->time <= time))
            return first;
    }
}

const AVStream& Decoder::stream() const
{
    return m_codec->codec_type == AVMEDIA_TYPE_VIDEO ? *m_file.picture() : *m_file.sound();
}

Result<void> Decoder::feed()
{
    const auto next = m_file.nextPacket();
    if (!next)
        return fail(next.error());
    const AVPacket* packet = next->get();
    m_isDrained = !packet;

    m_codec->skip_frame = AVDISCARD_DEFAULT;
    if (packet && packet->pts != AV_NOPTS_VALUE && packet->duration > 0) {
        const double start = m_file.timeOf(packet->pts, stream());
        // A picture from 2.00 to 2.04 may be left out when hurrying to 2.04, but not to 2.03.
        if (start + static_cast<double>(packet->duration) * av_q2d(stream().time_base) <= m_hurryTo) {
            m_codec->skip_frame = AVDISCARD_NONREF;
            m_latestSkipped = std::max(m_latestSkipped, start);
        }
    }
    // The result is ignored so that a damaged packet does not stop the decoding. A null packet
    // starts the draining.
    avcodec_send_packet(m_codec.get(), packet);
    return {};
}

Decoder::Decoded Decoder::stamped(FrameHandle frame)
{
    const qint64 stamp = frame->best_effort_timestamp;
    const double time = stamp == AV_NOPTS_VALUE ? m_expected : m_file.timeOf(stamp, stream());
    if (m_codec->codec_type == AVMEDIA_TYPE_VIDEO) {
        // At 25 pictures a second, one at 2.00 puts a next one without a stamp at 2.04.
        m_expected = time + 1 / m_file.pictureFormat().frameRate;
        if (stream().sample_aspect_ratio.num > 0)
            frame->sample_aspect_ratio = stream().sample_aspect_ratio;
    } else {
        m_expected = time + static_cast<double>(frame->nb_samples) / std::max(frame->sample_rate, 1);
    }
    return {std::move(frame), time};
}

} // namespace velisto
