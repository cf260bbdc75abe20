/*
 * Works out the box of the head image on a canvas and stores its layout as JSON. `rect` uses the
 * free centre if it is complete and the corner otherwise. `moved` and `resized` return changed
 * copies; `resized` ends in `moved`, so it sets a free centre too.
 */
#include "recording/HeadLayout.h"

#include "base/Json.h"
#include "base/Numbers.h"

#include <algorithm>

namespace velisto {

namespace {

constexpr double portraitAspect = 0.75;
constexpr double marginShare = 0.04; // Of the canvas height, on both axes.

double usableSize(double size)
{
    return clamped(size, HeadLayout::smallestSize, HeadLayout::largestSize);
}

QSizeF boxSize(const HeadLayout& layout, QSizeF canvas)
{
    // Both sides come from the canvas height: at 1920 by 1080 and size 0.4 the box is 432 high,
    // and 432 wide for the circle or 324 for the other shapes.
    const double height = usableSize(layout.size) * canvas.height();
    return {layout.shape == HeadShape::kreis ? height : portraitAspect * height, height};
}

bool isAtBottom(HeadCorner corner)
{
    return corner == HeadCorner::untenRechts || corner == HeadCorner::untenLinks;
}

bool isAtRight(HeadCorner corner)
{
    return corner == HeadCorner::untenRechts || corner == HeadCorner::obenRechts;
}

} // namespace

QRectF HeadLayout::rect(QSizeF canvas) const
{
    const QSizeF box = boxSize(*this, canvas);
    const QSizeF room = canvas - box;
    if (x && y) {
        // On that canvas a circle with `x` at 0.9 would start at 1728 - 216 = 1512; the room ends
        // at 1488, so it is held there.
        return {QPointF(clamped(*x * canvas.width() - box.width() / 2, 0, room.width()),
                        clamped(*y * canvas.height() - box.height() / 2, 0, room.height())),
                box};
    }
    const double margin = marginShare * canvas.height();
    return {QPointF(isAtRight(corner) ? room.width() - margin : margin,
                    isAtBottom(corner) ? room.height() - margin : margin),
            box};
}

bool HeadLayout::isLow() const
{
    return y ? *y >= 0.5 : isAtBottom(corner);
}

HeadLayout HeadLayout::moved(QPointF centre, QSizeF canvas) const
{
    // Keeps the division below from a zero extent. The negated form refuses NaN as well.
    if (!(canvas.width() > 0 && canvas.height() > 0))
        return *this;
    const auto share = [](double wanted, double length, double extent) {
        // The upper limit is applied last, so a box longer than the canvas still has a result:
        // length 120 on 100 gives a centre of 40, with the far edges aligned.
        return std::min(extent - length / 2, std::max(length / 2, wanted)) / extent;
    };
    const QSizeF box = boxSize(*this, canvas);
    HeadLayout layout = *this;
    layout.x = share(centre.x(), box.width(), canvas.width());
    layout.y = share(centre.y(), box.height(), canvas.height());
    return layout;
}

HeadLayout HeadLayout::resized(double height, QPointF topLeft, QSizeF canvas) const
{
    if (!(canvas.height() > 0))
        return *this;
    HeadLayout layout = *this;
    layout.size = usableSize(height / canvas.height());
    // The centre is taken from the new, clamped size, so the top left corner stays put unless
    // `moved` has to push the box back.
    return layout.moved(QRectF(topLeft, boxSize(layout, canvas)).center(), canvas);
}

QJsonObject HeadLayout::toJson() const
{
    QJsonObject object{{"shape", rawValue(shape)}, {"corner", rawValue(corner)}, {"size", size}};
    if (x)
        object.insert("x", *x);
    if (y)
        object.insert("y", *y);
    return object;
}

std::optional<HeadLayout> HeadLayout::fromJson(const QJsonValue& value)
{
    const auto shape = fromRawValue<HeadShape>(value["shape"].toString());
    const auto corner = fromRawValue<HeadCorner>(value["corner"].toString());
    if (!shape || !corner || !value["size"].isDouble())
        return std::nullopt;
    HeadLayout layout{*shape, *corner, value["size"].toDouble()};
    // A missing coordinate stays empty, but one of a wrong type refuses the whole layout.
    for (const auto& [key, coordinate] : {std::pair{"x", &layout.x}, std::pair{"y", &layout.y}}) {
        if (value[key].isDouble())
            *coordinate = value[key].toDouble();
        else if (!isAbsent(value[key]))
            return std::nullopt;
    }
    return layout;
}

QVariant SettingCodec<HeadLayout>::encode(const HeadLayout& layout)
{
    return compactJson(layout.toJson());
}

std::optional<HeadLayout> SettingCodec<HeadLayout>::decode(const QVariant& stored)
{
    return HeadLayout::fromJson(parseJson(stored.toByteArray()));
}

} // namespace velisto
