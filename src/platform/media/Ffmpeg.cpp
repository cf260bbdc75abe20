/*
 * Wraps FFmpeg's C interface: deleters for its objects, makers of frames, packets and decoders,
 * and the translation of its negative codes into errors for the user. The handles own what they
 * hold, so a decoder that cannot be set up is freed on return.
 */
#include "platform/media/Ffmpeg.h"

#include "base/Files.h"

namespace velisto {

namespace {

// Failures reach the user as results; FFmpeg's running commentary on every odd packet would only fill the terminal.
[[maybe_unused]] const bool isQuiet = (av_log_set_level(AV_LOG_QUIET), true);

/// FFmpeg's own codes are four letters; anything smaller is an `errno` value.
constexpr int largestSystemError = 4095;

} // namespace

void FfmpegDeleter::operator()(AVCodecContext* codec) const
{
    avcodec_free_context(&codec);
}

void FfmpegDeleter::operator()(AVFormatContext* format) const
{
    // Only a context for reading has an input format. One for writing has its file closed first,
    // as freeing the context would lose the pointer to it.
    if (format->iformat) {
        avformat_close_input(&format);
        return;
    }
    avio_closep(&format->pb);
    avformat_free_context(format);
}

void FfmpegDeleter::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void FfmpegDeleter::operator()(AVIOContext* file) const
{
    avio_close(file);
}

void FfmpegDeleter::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

void FfmpegDeleter::operator()(SwrContext* resampler) const
{
    swr_free(&resampler);
}

void FfmpegDeleter::operator()(SwsContext* scaler) const
{
    sws_freeContext(scaler);
}

Error ffmpegError(int code)
{
    if (code == AVERROR_DECODER_NOT_FOUND || code == AVERROR_ENCODER_NOT_FOUND)
        return {"Für dieses Format fehlt der Codec."};
    // `AVERROR(ENOENT)` becomes 2 and is reported as a system error. FFmpeg also returns `EINVAL`
    // for bad data, so that one falls through to the message below.
    if (code != AVERROR(EINVAL) && AVUNERROR(code) <= largestSystemError)
        return systemError(AVUNERROR(code));
    return {"Die Datei ist beschädigt oder hat ein unbekanntes Format."};
}

Result<void> checked(int code)
{
    if (code < 0)
        return fail(ffmpegError(code));
    return {};
}

FrameHandle makeFrame()
{
    // `q_check_ptr` does not return when memory has run out, so the handle is never null.
    return FrameHandle(q_check_ptr(av_frame_alloc()));
}

PacketHandle makePacket()
{
    return PacketHandle(q_check_ptr(av_packet_alloc()));
}

Result<CodecHandle> openDecoder(const AVStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec)
        return fail(ffmpegError(AVERROR_DECODER_NOT_FOUND));
    CodecHandle decoder(q_check_ptr(avcodec_alloc_context3(codec)));
    if (const int code = avcodec_parameters_to_context(decoder.get(), stream.codecpar); code < 0)
        return fail(ffmpegError(code));
    decoder->pkt_timebase = stream.time_base;
    // Zero lets FFmpeg choose the number of threads. It has to be set before the codec is opened.
    decoder->thread_count = codec->type == AVMEDIA_TYPE_VIDEO ? 0 : 1;
    if (const int code = avcodec_open2(decoder.get(), codec, nullptr); code < 0)
        return fail(ffmpegError(code));
    return decoder;
}

} // namespace velisto
