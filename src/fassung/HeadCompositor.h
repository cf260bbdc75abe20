#pragma once

#include "platform/inference/PersonSegmenter.h"
#include "recording/HeadLayout.h"

#include <QImage>

namespace velisto {

/// Turns camera pictures into the head image for one layout on one canvas. For one thread at a time.
class HeadCompositor {
public:
    HeadCompositor(const HeadLayout& layout, QSize canvas);

    /// The layout's box in whole pixels.
    QRect box() const { return m_box; }

    /// The size at which a camera picture covers the box. One that comes in this size is not scaled again.
    QSize fillSize(QSize camera) const;

    /// The middle of the picture, as large as the box and cut to the shape. The alpha is straight, and the pixels that
    /// it hides keep their colour, so the edge gets no dark fringe when the image is scaled or encoded.
    QImage head(const QImage& camera);

private:
    QImage personMask(const QImage& filled, QPoint cropOrigin);

    HeadShape m_shape;
    QRect m_box;
    QImage m_shapeMask;
    PersonSegmenter m_segmenter;
};

} // namespace velisto
