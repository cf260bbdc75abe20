/*
 * Grabs stills from a generated film and checks their size, order and number; a broken file must
 * give an empty list.
 */
#include "ai/FrameGrabber.h"

#include "support/Support.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

TEST(FrameGrabber, GivesSmallUprightStillsInOrderAndLeavesOutWhatItCannotGet)
{
    const TestFolder folder;
    const QString film = media::writeFilm(folder / "film.mp4", {.size = {360, 640}, .isTurned = true});

    QList<int> numbers;
    // At 30 frames a second, 1.5 s and 0.5 s are frames 45 and 15; 9 and NaN give no still and
    // leave no gap.
    for (const QByteArray& jpeg : FrameGrabber::frames(film, {1.5, 9, std::nan(""), 0.5}, 320)) {
        const QImage still = QImage::fromData(jpeg, "JPEG");
        EXPECT_EQ(still.size(), QSize(180, 320));
        numbers.append(media::frameNumberOf(still));
    }
    EXPECT_THAT(numbers, testing::ElementsAre(45, 15));

    EXPECT_EQ(QImage::fromData(FrameGrabber::frames(film, {0}, 768).value(0)).size(), QSize(360, 640));
    EXPECT_TRUE(FrameGrabber::frames(folder.write("broken.mp4", "?"), {0}, 768).isEmpty());
}

} // namespace
} // namespace velisto
