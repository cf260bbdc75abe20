/*
 * Samples the mask of one portrait at chosen pixels, where alpha has to be nearly full on the
 * person and nearly zero on the background.
 */
#include "platform/inference/PersonSegmenter.h"

#include "support/Support.h"

namespace velisto {
namespace {

TEST(PersonSegmenter, TellsThePersonFromTheThingsBehindHer)
{
    PersonSegmenter segmenter;
    const QImage portrait(fixture("portrait.jpg"));
    // The points below are pixels of the portrait, so the mask is brought to that size first.
    const QImage mask = segmenter.mask(portrait).scaled(portrait.size());
    ASSERT_FALSE(mask.isNull());

    const QPoint face(225, 120), hair(225, 45), shoulder(100, 270);
    for (const QPoint person : {face, hair, shoulder})
        EXPECT_GT(qAlpha(mask.pixel(person)), 240) << person.x() << ", " << person.y();
    const QPoint flag(30, 130), wall(340, 100), model(415, 150);
    for (const QPoint background : {flag, wall, model})
        EXPECT_LT(qAlpha(mask.pixel(background)), 5) << background.x() << ", " << background.y();

    EXPECT_TRUE(segmenter.mask({}).isNull());
}

} // namespace
} // namespace velisto
