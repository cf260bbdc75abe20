#pragma once

#include "platform/media/VideoFrame.h"

namespace velisto {

/// A transparent frame with `image`, which may be null, on it. It is in the form that ProRes 4444 takes, with straight
/// alpha, and only the image's pixels are converted for that. Null if it cannot be made.
VideoFrame onClearGround(const QImage& image, QPoint topLeft, QSize size);

} // namespace velisto
