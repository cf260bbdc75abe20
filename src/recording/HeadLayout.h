#pragma once

#include "base/RawValue.h"
#include "base/Setting.h"

#include <QJsonObject>
#include <QRectF>

#include <optional>

namespace velisto {

enum class HeadShape {
    kreis,        ///< A circle.
    hochformat,   ///< Three by four, with rounded corners.
    freigestellt, ///< Three by four, the person cut out of the background.
};

constexpr auto rawValues(HeadShape)
{
    return std::array{"kreis", "hochformat", "freigestellt"};
}

enum class HeadCorner { untenRechts, untenLinks, obenRechts, obenLinks };

constexpr auto rawValues(HeadCorner)
{
    return std::array{"untenRechts", "untenLinks", "obenRechts", "obenLinks"};
}

/// Where the speaker's head image lies on the picture. Everything is a share of the canvas, so the preview, the
/// listening stage and the exports put it in the same place. The origin of a canvas is at its top left.
struct HeadLayout {
    static constexpr double smallestSize = 0.15;
    static constexpr double largestSize = 0.9;

    HeadShape shape = HeadShape::kreis;
    HeadCorner corner = HeadCorner::untenRechts; ///< Holds until there is a free centre.
    double size = 0.4;                           ///< Of the canvas height; clamped wherever it is used.
    std::optional<double> x;                     ///< The free centre, which counts only when it has both `x` and `y`.
    std::optional<double> y;

    bool operator==(const HeadLayout&) const = default;

    /// The head box. It never leaves a canvas that is large enough for it.
    QRectF rect(QSizeF canvas) const;

    /// The head image sits in the lower half of the picture.
    bool isLow() const;

    /// With a free centre as near to `centre` as keeps the box on the canvas.
    HeadLayout moved(QPointF centre, QSizeF canvas) const;

    /// With a box that has grown or shrunk from its top left corner.
    HeadLayout resized(double height, QPointF topLeft, QSizeF canvas) const;

    QJsonObject toJson() const;
    static std::optional<HeadLayout> fromJson(const QJsonValue& value);
};

template <>
struct SettingCodec<HeadLayout> {
    static QVariant encode(const HeadLayout& layout);
    static std::optional<HeadLayout> decode(const QVariant& stored);
};

} // namespace velisto
