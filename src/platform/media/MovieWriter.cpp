/*
 * Encodes or copies pictures, encodes sound as AAC, and interleaves both into one MP4 or MOV file.
 * `create` adds the tracks first and writes the header last, since the header describes them all.
 * After that, frames pass through `encode` and copied packets through `copyPicture` into the
 * shared muxer. Sound is resampled and waits in `m_waitingSound` until it fills an encoder frame.
 * `finish` must come last: it drains the resampler and the encoders before it writes the trailer.
 */
#include "platform/media/MovieWriter.h"

#include "base/Numbers.h"
#include "platform/media/Pixels.h"

#include <QFile>

namespace velisto {

namespace {

/// Every usual frame rate, the NTSC ones included, is a whole number of these.
constexpr AVRational pictureTick{1, 120'000};
constexpr int soundBitsPerChannel = 96'000;
// Bounds both terms of the frame rate's fraction. 30000/1001 fits, so NTSC rates stay exact.
constexpr int largestRateTerm = 100'000;

Result<CodecHandle> makeEncoder(const char* name)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec)
        return fail(ffmpegError(AVERROR_ENCODER_NOT_FOUND));
    CodecHandle encoder(q_check_ptr(avcodec_alloc_context3(codec)));
    // MP4 and MOV keep the codec's parameters in the file's header, not in front of key frames, so
    // the encoder must put them into its extradata.
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // 0 lets the codec choose the number of threads.
    encoder->thread_count = 0;
    return encoder;
}

// Needs `framerate` to be set, and sets the `pix_fmt` that `tagColours` reads. Must run before the
// encoder is opened, as options come too late afterwards.
void chooseQuality(AVCodecContext& encoder, MovieWriter::Codec codec)
{
    if (codec == MovieWriter::Codec::proRes4444) {
        encoder.pix_fmt = AV_PIX_FMT_YUVA444P10;
        encoder.profile = FF_PROFILE_PRORES_4444;
        return;
    }
    encoder.pix_fmt = AV_PIX_FMT_YUV420P;
    av_opt_set(encoder.priv_data, "crf", "18", 0);
    av_opt_set(encoder.priv_data, "preset", codec == MovieWriter::Codec::h264Live ? "superfast" : "veryfast", 0);
    if (codec == MovieWriter::Codec::h264Live) {
        // A key frame every second lets the listening stage seek quickly.
        encoder.gop_size = rounded<int>(av_q2d(encoder.framerate));
        // B-frames are coded after a later picture, so they would hold packets back.
        encoder.max_b_frames = 0;
    }
}

void tagColours(AVCodecContext& encoder, const VideoFrame& model)
{
    // The frame only carries colour tags, so its size is arbitrary; 2x2 is the smallest that fills
    // a whole 4:2:0 chroma sample.
    constexpr QSize anySize{2, 2};
    const FrameHandle colours = allocatePicture(anySize, encoder.pix_fmt);
    if (!model.isNull())
        adoptColours(*colours, *model.native());
    encoder.color_range = colours->color_range;
    encoder.colorspace = colours->colorspace;
    encoder.color_primaries = colours->color_primaries;
    encoder.color_trc = colours->color_trc;
}

/// A frame of the encoder's own, in its size and format. Null if that cannot be made.
FrameHandle frameFor(const AVCodecContext& encoder, const VideoFrame& picture)
{
    // `av_frame_clone` shares the pixels but has its own properties, so `writePicture` can set a
    // time stamp without changing the caller's frame.
    const QSize size(encoder.width, encoder.height);
    if (encoder.pix_fmt == AV_PIX_FMT_YUV420P) {
        const VideoFrame canvas = picture.toCanvas(size);
        return FrameHandle(canvas.isNull() ? nullptr : av_frame_clone(canvas.native()));
    }
    if (picture.isNull())
        return nullptr;
    if (picture.native()->format == encoder.pix_fmt && picture.size() == size)
        return FrameHandle(av_frame_clone(picture.native()));
    FrameHandle frame = allocatePicture(size, encoder.pix_fmt);
    return frame && convertPicture(*picture.native(), *frame) ? std::move(frame) : nullptr;
}

} // namespace

Result<MovieWriter> MovieWriter::create(const QString& path, const Settings& settings)
{
    // Nothing is created on disk until `begin`, so settings that no encoder accepts leave an
    // existing file at `path` untouched.
    AVFormatContext* format = nullptr;
    const char* container = settings.container == Container::mov ? "mov" : "mp4";
    if (const int code = avformat_alloc_output_context2(&format, nullptr, container, "file:" + QFile::encodeName(path));
        code < 0)
        return fail(ffmpegError(code));

    MovieWriter writer{FormatHandle(format)};
    const auto* encoded = std::get_if<Encoded>(&settings.pictures);
    // Each step runs only if the one before succeeded, and the first error is returned. Copied
    // pictures get the index at the front like `h264`; `h264Live` and `proRes4444` do without it.
    return std::visit([&](const auto& pictures) { return writer.addPictures(pictures); }, settings.pictures)
        .and_then([&] { return settings.sound ? writer.addSound(*settings.sound) : Result<void>(); })
        .and_then([&] { return writer.begin(!encoded || encoded->codec == Codec::h264); })
        .map([&] { return std::move(writer); });
}

bool MovieWriter::canCopy(const AVStream& pictures, Container container)
{
    const AVCodecID codec = pictures.codecpar->codec_id;
    return codec == AV_CODEC_ID_H264 || codec == AV_CODEC_ID_HEVC
           || (codec == AV_CODEC_ID_PRORES && container == Container::mov);
}

MovieWriter::MovieWriter(FormatHandle format)
    : m_format(std::move(format))
{}

Result<void> MovieWriter::writePicture(const VideoFrame& frame, double time)
{
    // In ticks of 1/120000 s a picture at 1/30 s has stamp 4000, and one at 1001/30000 s has 4004.
    // Two times that round to the same tick count as one, and the second is dropped, because
    // stamps must rise.
    const auto stamp = rounded<qint64>(time / av_q2d(pictureTick));
    if (m_lastStamp && stamp <= *m_lastStamp)
        return {};
    const FrameHandle own = frameFor(*m_pictures.encoder, frame);
    if (!own)
        return fail(MediaError::unusablePicture());
    own->pts = stamp;
    // A decoded frame still carries the type it had in its source, which the encoder could take as
    // an order to code it that way.
    own->pict_type = AV_PICTURE_TYPE_NONE;
    m_lastStamp = stamp;
    return encode(m_pictures, own.get());
}

// Only for a movie created with `Copied`. `origin` is in the source's time base, so it is
// subtracted before rescaling. The packet is used up: the muxer takes over its reference.
Result<void> MovieWriter::copyPicture(AVPacket& packet, qint64 origin)
{
    // Without a presentation stamp there is no telling when the picture is shown.
    if (packet.pts == AV_NOPTS_VALUE)
        return fail(ffmpegError(AVERROR_INVALIDDATA));
    // Matroska states no decoding times, and FFmpeg cannot infer those of the first few packets.
    if (packet.dts == AV_NOPTS_VALUE && !m_lastStamp)
        packet.dts = packet.pts - m_source->codecpar->video_delay * std::max<qint64>(packet.duration, 1);
    packet.pts -= origin;
    if (packet.dts != AV_NOPTS_VALUE)
        packet.dts -= origin;
    av_packet_rescale_ts(&packet, m_source->time_base, m_pictures.stream->time_base);
    // The muxer demands rising decoding stamps. After 100, another 100 becomes 101, and so does a
    // missing one, since AV_NOPTS_VALUE is below every real stamp.
    if (m_lastStamp)
        packet.dts = std::max<qint64>(packet.dts, *m_lastStamp + 1);
    // No picture may be shown before it is decoded, and raising `dts` may have overtaken `pts`.
    packet.pts = std::max(packet.pts, packet.dts);
    m_lastStamp = packet.dts;
    packet.stream_index = m_pictures.stream->index;
    return checked(av_interleaved_write_frame(m_format.get(), &packet));
}

// Only full encoder frames are written here; the remainder waits for the next call or for
// `finish`.
Result<void> MovieWriter::writeSound(std::span<const float> samples)
{
    std::ranges::copy(m_resampler->convert(samples), std::back_inserter(m_waitingSound));
    return encodeSound(m_sound.encoder->frame_size);
}

Result<void> MovieWriter::finish()
{
    // Copied pictures have no encoder and so nothing to drain.
    Result<void> state = m_pictures.encoder ? encode(m_pictures, nullptr) : Result<void>();
    if (state && m_sound.encoder) {
        std::ranges::copy(m_resampler->drain(), std::back_inserter(m_waitingSound));
        // A minimum of 1 also sends the last, shorter frame. It must go in before the null frame,
        // after which the encoder takes no more.
        state = encodeSound(1).and_then([this] { return encode(m_sound, nullptr); });
    }
    return state.and_then([this] { return checked(av_write_trailer(m_format.get())); }).and_then([this] {
        // Closing flushes buffered bytes, so a full disk may show only here.
        return checked(avio_closep(&m_format->pb));
    });
}

Result<void> MovieWriter::addPictures(const Encoded& pictures)
{
    return makeEncoder(pictures.codec == Codec::proRes4444 ? "prores_aw" : "libx264")
        .and_then([&](CodecHandle encoder) {
            // The order matters: the frame rate comes before `chooseQuality`, the pixel format
            // before `tagColours`, and all of it before `addTrack` opens the encoder.
            encoder->width = pictures.format.evenSize().width();
            encoder->height = pictures.format.evenSize().height();
            encoder->sample_aspect_ratio = {1, 1};
            encoder->time_base = pictureTick;
            encoder->framerate = av_d2q(pictures.format.frameRate, largestRateTerm);
            chooseQuality(*encoder, pictures.codec);
            tagColours(*encoder, pictures.model);
            return addTrack(m_pictures, std::move(encoder));
        });
}

Result<void> MovieWriter::addPictures(Copied pictures)
{
    m_source = pictures;
    AVStream& stream = *(m_pictures.stream = q_check_ptr(avformat_new_stream(m_format.get(), nullptr)));
    if (const auto copied = checked(avcodec_parameters_copy(stream.codecpar, pictures->codecpar)); !copied)
        return copied;
    // FFmpeg's default tag for HEVC is one that many players refuse.
    if (stream.codecpar->codec_id != AV_CODEC_ID_PRORES)
        stream.codecpar->codec_tag = stream.codecpar->codec_id == AV_CODEC_ID_HEVC ? MKTAG('h', 'v', 'c', '1') : 0;
    // The container's pixel aspect goes before the codec's own. Stream and parameters must then
    // agree.
    if (pictures->sample_aspect_ratio.num > 0)
        stream.codecpar->sample_aspect_ratio = pictures->sample_aspect_ratio;
    stream.sample_aspect_ratio = stream.codecpar->sample_aspect_ratio;
    // Only a wish: writing the header may change the time base, which is why packets are rescaled
    // to the stream's.
    stream.time_base = pictures->time_base;
    stream.avg_frame_rate = pictures->avg_frame_rate;
    // The side data includes the display matrix, and so the rotation. The new stream gets copies
    // of its own, as the source may be closed first.
    for (const AVPacketSideData& extra : std::span(pictures->side_data, static_cast<size_t>(pictures->nb_side_data)))
        std::copy_n(extra.data, extra.size, q_check_ptr(av_stream_new_side_data(&stream, extra.type, extra.size)));
    return {};
}

Result<void> MovieWriter::addSound(SoundFormat format)
{
    // Only the rate is converted; the channels stay as they are.
    auto resampler = Resampler::create(format, {.rate = playbackFormat.rate, .channels = format.channels});
    if (!resampler)
        return fail(resampler.error());
    m_resampler = std::move(*resampler);
    return makeEncoder("aac").and_then([&](CodecHandle encoder) {
        encoder->sample_rate = playbackFormat.rate;
        encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
        encoder->time_base = {1, playbackFormat.rate};
        // Stereo gets 2 x 96000 = 192000 bits per second.
        encoder->bit_rate = qint64{soundBitsPerChannel} * format.channels;
        av_channel_layout_default(&encoder->ch_layout, format.channels);
        return addTrack(m_sound, std::move(encoder));
    });
}

Result<void> MovieWriter::addTrack(Track& track, CodecHandle encoder)
{
    // Opening comes first because it fills in the extradata and the sound's `frame_size`, which
    // the stream's parameters and `encodeSound` rely on.
    if (avcodec_open2(encoder.get(), nullptr, nullptr) < 0)
        return fail("Bild oder Ton haben ein Format, das sich nicht schreiben lässt.");
    track = {.stream = q_check_ptr(avformat_new_stream(m_format.get(), nullptr)), .encoder = std::move(encoder)};
    track.stream->time_base = track.encoder->time_base;
    return checked(avcodec_parameters_from_context(track.stream->codecpar, track.encoder.get()));
}

Result<void> MovieWriter::begin(bool hasIndexAtFront)
{
    // Must be set before the header is written. The index is moved when the trailer is written,
    // which takes a second pass over the file.
    if (hasIndexAtFront)
        av_opt_set(m_format->priv_data, "movflags", "+faststart", 0);
    return checked(avio_open(&m_format->pb, m_format->url, AVIO_FLAG_WRITE)).and_then([this] {
        return checked(avformat_write_header(m_format.get(), nullptr));
    });
}

// With 2500 frames waiting and a `frame_size` of 1024, a minimum of 1024 encodes two frames and
// keeps 452. A minimum of 1 encodes these as well.
Result<void> MovieWriter::encodeSound(qint64 leastFrames)
{
    const AVCodecContext& encoder = *m_sound.encoder;
    const SoundFormat format{.rate = encoder.sample_rate, .channels = encoder.ch_layout.nb_channels};
    std::span<const float> rest = m_waitingSound;
    while (format.framesIn(rest) >= leastFrames) {
        const FrameHandle frame = makeFrame();
        frame->format = encoder.sample_fmt;
        frame->ch_layout = encoder.ch_layout;
        frame->nb_samples = static_cast<int>(std::min<qint64>(format.framesIn(rest), encoder.frame_size));
        // The time base is one sample frame, so the count of frames sent so far is the stamp.
        frame->pts = std::exchange(m_soundPosition, m_soundPosition + frame->nb_samples);
        if (const auto allocated = checked(av_frame_get_buffer(frame.get(), 0)); !allocated)
            return allocated;
        // The waiting samples are interleaved, but the encoder wants one plane per channel.
        for (int channel = 0; channel < format.channels; ++channel) {
            auto* plane = reinterpret_cast<float*>(frame->extended_data[channel]);
            for (int i = 0; i < frame->nb_samples; ++i)
                plane[i] = rest[format.samplesFor(i) + channel];
        }
        rest = rest.subspan(format.samplesFor(frame->nb_samples));
        if (const auto encoded = encode(m_sound, frame.get()); !encoded)
            return encoded;
    }
    // `rest` points into `m_waitingSound`, so what was encoded is erased only after the loop.
    m_waitingSound.erase(m_waitingSound.begin(), m_waitingSound.end() - std::ssize(rest));
    return {};
}

// One frame may yield no packet or several, so packets are fetched until the encoder has none
// left.
Result<void> MovieWriter::encode(const Track& track, const AVFrame* frame)
{
    AVCodecContext& encoder = *track.encoder;
    const PacketHandle packet = makePacket();
    int code = avcodec_send_frame(&encoder, frame);
    while (code >= 0 && (code = avcodec_receive_packet(&encoder, packet.get())) >= 0) {
        if (encoder.codec_type == AVMEDIA_TYPE_VIDEO)
            packet->duration = av_rescale_q(1, av_inv_q(encoder.framerate), encoder.time_base);
        av_packet_rescale_ts(packet.get(), encoder.time_base, track.stream->time_base);
        packet->stream_index = track.stream->index;
        code = av_interleaved_write_frame(m_format.get(), packet.get());
    }
    // EAGAIN means that the encoder wants another frame, and EOF that it is drained. Both are the
    // normal end of the loop.
    return code == AVERROR(EAGAIN) || code == AVERROR_EOF ? Result<void>() : checked(code);
}

} // namespace velisto
