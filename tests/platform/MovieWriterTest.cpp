/*
 * Writes a second of black pictures with one click through MovieWriter and reads the file back.
 * The steps are chained, so the first error skips the rest and becomes the result.
 */
#include "platform/media/MovieWriter.h"

#include "base/Files.h"
#include "support/Support.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

Result<void> writeSecond(const QString& path)
{
    // Both sides are odd; the file is expected to hold 64 x 48.
    const MovieWriter::Encoded pictures{.codec = MovieWriter::Codec::h264Live, .format = {.size = {63, 47}}};
    auto writer = MovieWriter::create(path, {.pictures = pictures, .sound = SoundFormat{44100, 1}});
    if (!writer)
        return fail(writer.error());
    Result<void> state = writer->writeSound(sound::clicks(1, {0.5}, 44100));
    // The repeated 0.4 and the 0.3 that goes back in time are dropped without an error, which
    // leaves three frames of five.
    for (const double time : {0.0, 0.4, 0.4, 0.3, 0.9})
        state = state.and_then([&] { return writer->writePicture(VideoFrame::black({32, 32}), time); });
    return state.and_then([&] { return writer->finish(); });
}

TEST(MovieWriter, TakesOddSizesUnevenStampsAndAnySampleRate)
{
    const TestFolder folder;
    const QString path = folder / "a: b.mp4";
    ASSERT_TRUE(succeeded(writeSecond(path)));
    EXPECT_EQ(media::pictureOf(path, 0).size(), QSize(64, 48));
    EXPECT_EQ(media::trackOf(path, "v")["nb_frames"].toString(), "3");
    EXPECT_THAT(sound::onsets(media::soundOf(path)), testing::ElementsAre(testing::DoubleNear(0.5, 0.002)));
}

TEST(MovieWriter, AFullDiskIsAFailure)
{
    // Linux fails every write to this device with ENOSPC.
    EXPECT_EQ(errorOf(writeSecond("/dev/full")), systemError(ENOSPC).description);
}

} // namespace
} // namespace velisto
