/*
 * Reads films that media::writeFilm makes, in which each frame carries its number and a known
 * colour, so a decoded picture tells which frame it is and whether its colours are right.
 * MediaInfo describes a file, a reader opened on it returns the picture for a time, and the frame
 * in that picture can be put on a canvas and drawn on.
 */
#include "platform/media/VideoReader.h"

#include "support/Support.h"
#include "support/TestMedia.h"

#include <QFile>
#include <QPainter>

#include <sys/stat.h>

namespace velisto {
namespace {

const QColor filmColour = media::Film().colour;

Picture pictureAt(PictureReader& reader, double time)
{
    return reader.pictureAt(time, {}).value();
}

VideoFrame firstFrameOf(const QString& path)
{
    // The reader is gone when this returns, so the frame has to live on without it.
    return pictureAt(*VideoReader::open(path).value(), 0).frame;
}

TEST(VideoReader, FindsTheExactFrameInEveryFormat)
{
    const QStringList hevc{"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "keyint=20:log-level=error"};
    // The cases differ in container, codec, distance between key frames, rotation, colour range
    // and pixel shape; the one without hertz has no sound.
    const std::vector<std::pair<QString, media::Film>> films{
        {"h264.mp4", {.seconds = 4}},
        {"h264.mkv", {.seconds = 4}},
        {"h264.ts", {.seconds = 4}},
        {"hevc.mov", {.seconds = 4, .codecs = hevc}},
        {"prores.mov", {.seconds = 4, .hertz = 0, .codecs = {"-c:v", "prores_aw"}}},
        {"vp9.webm", {.seconds = 4, .codecs = {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-g", "40"}}},
        {"live.mkv", {.seconds = 4, .codecs = {"-live", "1"}}},
        {"turned.mp4", {.seconds = 4, .size = {180, 320}, .isTurned = true}},
        {"full range.mp4", {.seconds = 4, .filter = "scale=out_range=full,format=yuvj420p"}},
        {"wide pixels.mp4", {.seconds = 4, .filter = "scale=160:180,setsar=2"}},
    };
    const TestFolder folder;
    for (const auto& [name, film] : films) {
        SCOPED_TRACE(name.toStdString());
        const QString path = media::writeFilm(folder / name, film);
        const auto info = MediaInfo::read(path);
        ASSERT_TRUE(succeeded(info));
        EXPECT_NEAR(info->duration, 4, 0.05);
        // The size is the one a viewer sees: upright for a turned film, and in square pixels, so
        // 160 x 180 with pixels twice as wide counts as 320 x 180.
        EXPECT_EQ(info->picture->size, film.size);
        EXPECT_NEAR(info->picture->frameRate, 30, 0.5);
        EXPECT_EQ(info->hasSound, film.hertz > 0);

        const auto reader = VideoReader::open(path).value();
        // The order mixes single steps, long jumps and ways back. It crosses the border of a group
        // of 20 between 19 and 20, and takes in the first and the last frame.
        for (const int number : {77, 78, 19, 20, 118, 0, 59, 61, 29, 119, 38, 1}) {
            EXPECT_EQ(media::frameNumberOf(pictureAt(*reader, number / 30.0).frame.toImage()), number);
            // A frame holds until the next one begins. Frame 77 starts at 2.567 s, and at 2.597 s
            // it must still be there, although 78 at 2.6 s is closer.
            EXPECT_EQ(media::frameNumberOf(pictureAt(*reader, (number + 0.9) / 30).frame.toImage()), number);
        }
        // Any time after the end gives the last frame, 4 x 30 - 1 = 119, even one too large for an
        // integer time stamp.
        const QImage last = pictureAt(*reader, 1e300).frame.toImage();
        EXPECT_EQ(media::frameNumberOf(last), 119);
        EXPECT_EQ(last.size(), film.size);
        EXPECT_LE(media::distance(media::colourOf(last), filmColour), 5);
    }
}

TEST(VideoReader, HoldsEachPictureOfAVariableRateUntilTheNext)
{
    const TestFolder folder;
    for (const QString name : {"film.mp4", "film.mkv"}) {
        // The filter keeps the first nine frames of each second and drops the other 21, so frame 8
        // has to last until frame 30.
        const auto reader =
            VideoReader::open(media::writeFilm(folder / name, {.seconds = 6, .filter = "select='lt(mod(n,30),9)'"}))
                .value();
        for (const int second : {4, 0, 2}) {
            const Picture picture = pictureAt(*reader, second + 0.9);
            // At 4.9 s this is 4 x 30 + 8 = 128, and the picture holds until 5 s, where the next
            // one starts.
            EXPECT_EQ(media::frameNumberOf(picture.frame.toImage()), second * 30 + 8) << name;
            EXPECT_NEAR(picture.until, second + 1, 0.002) << name;
        }
    }
}

TEST(VideoReader, StaysWithItsFileWhenAnotherTakesTheName)
{
    const TestFolder folder;
    const QString path = media::writeFilm(folder / "film.mp4");
    const auto reader = VideoReader::open(path).value();
    pictureAt(*reader, 1);
    // On Linux a removed file lives on while it is open. Going back from 1 s to 0 must read from
    // that file and not open the name again, which now leads to one that is no film.
    QFile::remove(path);
    folder.write("film.mp4", "?");
    EXPECT_EQ(media::frameNumberOf(pictureAt(*reader, 0).frame.toImage()), 0);
}

TEST(MediaInfo, RefusesWhatIsNoFilmAndReadsWhatIsLeftOfACutOffOne)
{
    const TestFolder folder;
    // Opening a pipe that nobody writes to normally blocks, so a reader that did not check the
    // kind of file first could hang here.
    mkfifo(qPrintable(folder / "pipe.mp4"), 0600);
    for (const QString& path :
         {folder / "missing.mp4", folder / "pipe.mp4", folder.path(), folder.write("empty.mp4", ""),
          folder.write("text.mov", "Kein Film."), folder.write("text.txt", QByteArray("Text.\n").repeated(900))})
        EXPECT_NE(errorOf(MediaInfo::read(path)), "") << path;

    const QByteArray whole = contentsOf(media::writeFilm(folder / "whole.mkv", {.seconds = 4}));
    const auto reader = VideoReader::open(folder.write("half.mkv", whole.left(whole.size() / 2))).value();
    // Half the bytes hold roughly half of the 120 frames, and the last readable one stands in for
    // 3.9 s. The limits are wide because bytes are not spread evenly over frames.
    EXPECT_THAT(media::frameNumberOf(pictureAt(*reader, 3.9).frame.toImage()),
                testing::AllOf(testing::Gt(20), testing::Lt(90)));
}

TEST(VideoFrame, FillsACanvasUprightAndInItsColours)
{
    const TestFolder folder;
    const VideoFrame turned = firstFrameOf(media::writeFilm(folder / "a.mp4", {.size = {180, 320}, .isTurned = true}));
    for (const QSize size : {QSize(180, 320), QSize(640, 360)}) {
        const QImage canvas = turned.toCanvas(size).toImage();
        EXPECT_EQ(canvas.size(), size);
        EXPECT_EQ(media::frameNumberOf(canvas), 0);
        EXPECT_LE(media::distance(media::colourOf(canvas), filmColour), 5);
    }

    QImage striped(300, 100, QImage::Format_RGB32);
    striped.fill(Qt::blue);
    // Filling 50 x 50 from 300 x 100 halves the picture and cuts off the sides, leaving columns
    // 100 to 200. Green covers 96 to 203, a little more, so that smoothing at the edge does no
    // harm. Squeezing the picture or adding bars would put another colour at the edges.
    QPainter(&striped).fillRect(96, 0, 108, 100, Qt::green);
    const QImage middle = VideoFrame(striped).toCanvas({50, 50}).toImage();
    EXPECT_LE(media::distance(middle.pixelColor(0, 25), Qt::green), 5);
    EXPECT_LE(media::distance(middle.pixelColor(49, 25), Qt::green), 5);
}

TEST(VideoFrame, DrawingBlendsIntoACopyAndIsClipped)
{
    const TestFolder folder;
    const VideoFrame film = firstFrameOf(media::writeFilm(folder / "a.mp4"));
    QImage patch(41, 41, QImage::Format_ARGB32);
    patch.fill(QColor(0, 200, 100, 128));

    VideoFrame canvas = film.toCanvas(film.size());
    // Covers columns -11 to 29, so the left part is cut off. Pixel 10 lies inside and pixel 34
    // outside.
    canvas.draw(patch, {-11, 161});
    canvas.draw(patch, {5000, 0});

    // An alpha of 128 is about one half, so the expected colour lies midway between the patch and
    // the film.
    EXPECT_LE(media::distance(canvas.toImage().pixelColor(10, 170), QColor(100, 130, 70)), 5);
    EXPECT_LE(media::distance(canvas.toImage().pixelColor(34, 170), filmColour), 5);
    // The canvas was made from this frame, which must not change when the canvas is drawn on.
    EXPECT_LE(media::distance(film.toImage().pixelColor(10, 170), filmColour), 5);
}

} // namespace
} // namespace velisto
