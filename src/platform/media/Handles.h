#pragma once

#include <memory>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct AVStream;
struct SwrContext;
struct SwsContext;

// Owners of FFmpeg's objects. Headers may hold them without seeing FFmpeg.
namespace velisto {

struct FfmpegDeleter {
    void operator()(AVCodecContext* codec) const;
    /// Closes an input or an output, with its file unless that was handed to it.
    void operator()(AVFormatContext* format) const;
    void operator()(AVFrame* frame) const;
    void operator()(AVIOContext* file) const;
    void operator()(AVPacket* packet) const;
    void operator()(SwrContext* resampler) const;
    void operator()(SwsContext* scaler) const;
};

using CodecHandle = std::unique_ptr<AVCodecContext, FfmpegDeleter>;
using FileHandle = std::unique_ptr<AVIOContext, FfmpegDeleter>;
using FormatHandle = std::unique_ptr<AVFormatContext, FfmpegDeleter>;
using FrameHandle = std::unique_ptr<AVFrame, FfmpegDeleter>;
using PacketHandle = std::unique_ptr<AVPacket, FfmpegDeleter>;
using ResamplerHandle = std::unique_ptr<SwrContext, FfmpegDeleter>;
using ScalerHandle = std::unique_ptr<SwsContext, FfmpegDeleter>;

} // namespace velisto
