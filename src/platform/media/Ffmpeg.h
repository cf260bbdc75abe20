#pragma once

#include "base/Result.h"
#include "platform/media/Handles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// FFmpeg for the source files of platform/.
namespace velisto {

/// The German description of a negative return value.
Error ffmpegError(int code);

/// A failure if the return value `code` is negative.
Result<void> checked(int code);

FrameHandle makeFrame();
PacketHandle makePacket();

/// A decoder for `stream` that works on all cores.
Result<CodecHandle> openDecoder(const AVStream& stream);

} // namespace velisto
