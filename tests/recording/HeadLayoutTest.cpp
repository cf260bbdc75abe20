/*
 * Checks where the camera picture lies on the film canvas, how moving and resizing change that,
 * and which stored layouts are accepted. Sizes are fractions of the canvas height, and a free
 * position is the centre of the box.
 */
#include "recording/HeadLayout.h"

#include "base/Json.h"
#include "support/Support.h"

namespace velisto {
namespace {

constexpr QSizeF fullHd(1920, 1080);

TEST(HeadLayout, PlacesTheBoxByCornerOrFreeCentre)
{
    // The default is 0.4 * 1080 = 432 wide with a margin of 43.2, so x is 1920 - 432 - 43.2 =
    // 1444.8. Sizes are held between 162 and 972, which are 0.15 and 0.9 of the height, and NaN
    // gives the smallest. An x without y leaves the box in its corner.
    const std::pair<HeadLayout, QRectF> cases[] = {
        {{}, {1444.8, 604.8, 432, 432}},
        {{HeadShape::hochformat, HeadCorner::obenLinks, 0.5}, {43.2, 43.2, 405, 540}},
        {{.corner = HeadCorner::obenRechts, .size = 0.05}, {1714.8, 43.2, 162, 162}},
        {{.corner = HeadCorner::untenLinks, .size = 2}, {43.2, 64.8, 972, 972}},
        {{.size = std::nan(""), .x = 0.5, .y = 0.5}, {879, 459, 162, 162}},
        {{.x = -1e308, .y = 0}, {0, 0, 432, 432}},
        {{.x = 1e308, .y = 1}, {1488, 648, 432, 432}},
        {{.x = 0.1}, {1444.8, 604.8, 432, 432}},
    };
    for (const auto& [layout, box] : cases)
        EXPECT_EQ(layout.rect(fullHd), box) << compactJson(layout.toJson()).toStdString();
}

TEST(HeadLayout, MovingAndResizingKeepTheBoxOnTheCanvas)
{
    // The point is the wanted centre: y becomes 300 - 216 = 84, and x stops at 1920 - 432 = 1488.
    const HeadLayout moved = HeadLayout().moved({5000, 300}, fullHd);
    EXPECT_EQ(moved.rect(fullHd), QRectF(1488, 84, 432, 432));
    EXPECT_TRUE(HeadLayout().isLow());
    EXPECT_FALSE(moved.isLow());

    // Here the point is the upper left corner. A side of 10'000 is cut to 972, so x has to go back
    // to 1920 - 972 = 948, while 84 still fits.
    EXPECT_EQ(moved.resized(270, {100, 50}, fullHd).rect(fullHd), QRectF(100, 50, 270, 270));
    EXPECT_EQ(moved.resized(10'000, {1488, 84}, fullHd).rect(fullHd), QRectF(948, 84, 972, 972));

    // On a canvas without an area the position stays as it was, though the size can still follow
    // from the height: 540 / 1080 = 0.5.
    EXPECT_EQ(HeadLayout().moved({1, 1}, {0, 0}), HeadLayout());
    EXPECT_EQ(HeadLayout().resized(540, {}, {0, 1080}), HeadLayout{.size = 0.5});
}

TEST(HeadLayout, ComesBackFromTheSettingsUnlessItIsMalformed)
{
    const TestFolder folder;
    const HeadLayout layout{HeadShape::freigestellt, HeadCorner::obenLinks, 0.3, 0.25, 0.75};
    SettingsStore(folder / "settings").write("camera.head", layout);
    EXPECT_EQ(SettingsStore(folder / "settings").read<HeadLayout>("camera.head"), layout);

    // A layout in a corner stores no x and y.
    EXPECT_EQ(HeadLayout().toJson().keys(), QStringList({"corner", "shape", "size"}));
    for (const char* json :
         {R"({"shape":"oval","corner":"obenLinks","size":0.4})", R"({"shape":"kreis","corner":"obenLinks"})",
          R"({"shape":"kreis","corner":"obenLinks","size":0.4,"x":"links"})", "[]"})
        EXPECT_FALSE(HeadLayout::fromJson(parseJson(json))) << json;
}

} // namespace
} // namespace velisto
