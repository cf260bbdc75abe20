#pragma once

#include "platform/media/Ffmpeg.h"

#include <QSize>

// Conversions of raw frames, for the source files of platform/.
namespace velisto {

/// The size at which a picture with pixels of that shape is shown.
QSize inSquarePixels(QSize size, AVRational pixelAspect);

/// The frame's matrix between YUV and RGB: the stated one, or else the one that players assume.
AVColorSpace matrixOf(const AVFrame& frame);

/// A frame with room for its pixels, in limited-range BT.709 if it is YUV. Null if it would be too large.
FrameHandle allocatePicture(QSize size, AVPixelFormat format);

/// Lets a YUV frame state the matrix, primaries and transfer function of `model`, if that is YUV too.
void adoptColours(AVFrame& frame, const AVFrame& model);

/// Fills `target` with `source`, in the target's size, format and colours. False if that is not possible.
bool convertPicture(const AVFrame& source, AVFrame& target);

} // namespace velisto
