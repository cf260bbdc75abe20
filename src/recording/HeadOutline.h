#pragma once

#include "recording/HeadLayout.h"

#include <QPainterPath>

namespace velisto {

/// The edge of a head image that fills `box`: a circle, or a rectangle with rounded corners.
inline QPainterPath headOutline(HeadShape shape, const QRectF& box)
{
    constexpr double cornerShare = 0.12;
    QPainterPath path;
    if (shape == HeadShape::kreis)
        path.addEllipse(box);
    else
        path.addRoundedRect(box, cornerShare * box.width(), cornerShare * box.width());
    return path;
}

} // namespace velisto
