/*
 * Checks how a camera picture is cut to the shape of the head image. A HeadCompositor is made from
 * a layout and the size of the film; box gives the place in the film, head the cut picture with
 * transparency around the shape. Single pixels on striped or photographed input then show crop,
 * orientation, edges and corners.
 */
#include "fassung/HeadCompositor.h"

#include "support/Support.h"

namespace velisto {
namespace {

constexpr QSize fullHd(1920, 1080);

/// Red on the left and blue on the right, between white margins that no shape reaches.
QImage stripes()
{
    // The middle square of 720 covers the columns 280 to 1000, so it stays 10 clear of the white
    // on both sides. White in a result would mean a wrong crop.
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(270, 0, 370, 720, Qt::red);
    painter.fillRect(640, 0, 370, 720, Qt::blue);
    return image;
}

TEST(HeadCompositor, CutsTheMiddleOfThePictureToTheShapeWithoutMirroring)
{
    HeadCompositor round({}, fullHd);
    // 432 is 0.4 of the height; 1920 - 1445 - 432 and 1080 - 605 - 432 both leave a margin of 43.
    EXPECT_EQ(round.box(), QRect(1445, 605, 432, 432));
    const QImage circle = round.head(stripes());
    EXPECT_EQ(circle.size(), round.box().size());
    EXPECT_EQ(circle.pixel(1, 216), qRgba(255, 0, 0, 255));
    EXPECT_EQ(circle.pixel(430, 216), qRgba(0, 0, 255, 255));
    // Lies 218.5 from the centre, outside the radius of 216: clear, but still red, so that edges
    // do not darken when scaled or blended. The next pixel, at 216.4, is cut by the edge.
    EXPECT_EQ(circle.pixel(61, 61), qRgba(255, 0, 0, 0));
    EXPECT_THAT(qAlpha(circle.pixel(63, 62)), testing::AllOf(testing::Gt(0), testing::Lt(255)));

    const QImage upright = HeadCompositor({HeadShape::hochformat, {}, 0.5}, fullHd).head(stripes());
    EXPECT_EQ(upright.size(), QSize(405, 540));
    EXPECT_EQ(qAlpha(upright.pixel(12, 12)), 0);
    EXPECT_EQ(qAlpha(upright.pixel(16, 16)), 255);
}

TEST(HeadCompositor, CutsThePersonOutAndLeavesTheCornersSquare)
{
    // The box shows the columns 148 to 364 of the portrait, at twice their size.
    const QImage head =
        HeadCompositor({HeadShape::freigestellt, {}, 0.5}, {2048, 1152}).head(QImage(fixture("portrait.jpg")));
    ASSERT_EQ(head.size(), QSize(432, 576));
    // Positions are in the doubled picture: the face at 154 is column 148 + 154 / 2 = 225 of the
    // portrait.
    const QPoint face(154, 240), shoulderInTheCorner(0, 575), wall(400, 200);
    EXPECT_GT(qAlpha(head.pixel(face)), 250);
    EXPECT_GT(qAlpha(head.pixel(shoulderInTheCorner)), 200);
    EXPECT_EQ(qAlpha(head.pixel(wall)), 0);
}

} // namespace
} // namespace velisto
