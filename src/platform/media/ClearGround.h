#pragma once

#include "platform/media/VideoFrame.h"

#include <QRect>

#include <vector>

namespace velisto {

/// Transparent frames of one size with an image on each, in the form that ProRes 4444 takes, with straight alpha.
/// Frames that nobody holds any longer are used again, so only the image's pixels are converted and written, and only
/// what of the last image the new one leaves uncovered is cleared. For one thread at a time.
class ClearGround {
public:
    explicit ClearGround(QSize size);

    /// A frame with `image`, which may be null, at `topLeft`. Null if it cannot be made.
    VideoFrame with(const QImage& image, QPoint topLeft);

private:
    struct Ground {
        FrameHandle frame;
        QRect drawn; ///< Where the last image went; the rest is clear.
    };

    /// One that nobody else holds, or a new one. Null if none can be made.
    Ground* freeGround();

    QSize m_size;
    std::vector<Ground> m_grounds;
};

} // namespace velisto
