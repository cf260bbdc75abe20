/*
 * Checks the way from a camera to a finished movie: the choice of a mode, the writing of pictures
 * and sound by the times at which they were taken, and the whole device with its signals. The
 * second test puts the parts together by hand with a clock it moves itself. The device tests take
 * their picture from a source named in VELISTO_CAMERA and run in real time. There the fixture
 * gathers signals in a list, and tests wait until an event appears in it.
 */
#include "platform/camera/DeviceCamera.h"
#include "platform/media/VideoReader.h"
#include "support/FakeMicrophones.h"
#include "support/Services.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

TEST(CameraMode, TheBestIsTheLargestFluentOneUpTo1080p)
{
    const CameraMode vga{"yuyv422", {640, 480}, 30};
    const CameraMode jerky{"yuyv422", {1920, 1080}, 5};
    const CameraMode compressed{"mjpeg", {1920, 1080}, 30};
    const CameraMode fast{"mjpeg", {1920, 1080}, 60};
    const CameraMode raw{"nv12", {1920, 1080}, 30};
    const CameraMode huge{"mjpeg", {3840, 2160}, 30};

    // The huge mode is over 1080p and the jerky one too slow. Of the two that remain, 30 pictures
    // a second are preferred to 60.
    EXPECT_EQ(bestCameraMode({vga, jerky, huge, fast, compressed}), compressed);
    // At the same size and rate the uncompressed format wins. Below, a small fluent mode beats a
    // large jerky one, and if nothing fits there is no mode at all.
    EXPECT_EQ(bestCameraMode({compressed, raw}), raw);
    EXPECT_EQ(bestCameraMode({jerky, vga}), vga);
    EXPECT_EQ(bestCameraMode({huge}), std::nullopt);
}

TEST(CameraFootage, PicturesAndSoundStandAtTheTimesAtWhichTheyWereTaken)
{
    const TestFolder folder;
    const QStringList asWebcamsSend{"-c:v", "mjpeg", "-q:v", "3", "-pix_fmt", "yuvj422p"};
    const QString stream =
        media::writeFilm(folder / "webcam.mjpeg", {.seconds = 0.5, .hertz = 0, .codecs = asWebcamsSend});
    ManualClock clock;
    auto input = CameraInput::open({"mjpeg", stream}, clock);
    ASSERT_TRUE(succeeded(input));

    // In dim light a camera takes only ten pictures a second.
    const HostTime begin = clock.now();
    ShotQueue shots;
    shots.open();
    // The clock moves on by 0.1 seconds after each picture, so picture n is taken at n / 10
    // seconds, whatever rate the stream itself claims.
    for (; const std::optional<Shot> shot = input->next({}); clock.advance(0.1))
        shots.push(*shot);
    shots.close();

    // The microphone starts early, and drops out for a while.
    constexpr double rate = 44'100;
    AudioInbox sound;
    // This sound starts 0.2 seconds before the first picture. Its click at 0.1 falls before the
    // film and is cut off, and the one at 0.5 lands at 0.3.
    sound.push({begin - Seconds(0.2), sound::clicks(0.7, {0.1, 0.5}, rate)});
    // The first sound ended at 0.5, so 0.3 seconds are missing here and must become silence. The
    // click then lands at 0.8 + 0.2 = 1. With the gap closed up it would come at 0.7.
    sound.push({begin + Seconds(0.8), sound::clicks(0.6, {0.2}, rate)});

    const QString movie = folder / "Kamera.mov";
    HostTime origin;
    ASSERT_TRUE(succeeded(
        CameraFootage{shots, sound, rate}.write(OwnFolders{}, movie, [&](HostTime first) { origin = first; })));
    EXPECT_EQ(origin, begin);
    const QImage picture = VideoReader::open(movie).value()->pictureAt(1.25, {}).value().frame.toImage();
    // At 1.25 seconds the picture taken at 1.2 is still showing, which is number 12.
    EXPECT_EQ(media::frameNumberOf(picture), 12);
    // Webcams send colours in full range. The movie has to show the same colour as the stream,
    // which it would not if the range were mistaken on the way.
    EXPECT_LT(media::distance(media::colourOf(picture), media::colourOf(media::pictureOf(stream, 0))), 8);
    EXPECT_THAT(sound::onsets(media::soundOf(movie)),
                testing::ElementsAre(testing::DoubleNear(0.3, 0.002), testing::DoubleNear(1, 0.002)));
}

struct DeviceCameraTest : testing::Test {
    DeviceCameraTest()
    {
        QObject::connect(&camera, &Camera::opened, [this] { events += "opened"; });
        QObject::connect(&camera, &Camera::failed, [this](Camera::Failure why) { failure = why; });
        QObject::connect(&camera, &Camera::movieStarted, [this] { events += "started"; });
        QObject::connect(&camera, &Camera::movieFinished, [this](const std::optional<Error>& error) {
            // A failed movie is noted by its error text, so the list tells it from one that
            // finished well.
            events += error ? error->description : "finished";
        });
    }

    bool heard(const QString& event)
    {
        return waitUntil([&] { return events.contains(event); });
    }

    TestFolder folder;
    const QString movie = folder / "Kamera.mov";
    QStringList events;
    std::optional<Camera::Failure> failure;
    HostClock clock;
    FakeMicrophones microphones;
    // Stands after everything its signals write to, so that events and failure outlive it.
    DeviceCamera camera{microphones, clock};
};

TEST_F(DeviceCameraTest, ShowsALivePictureAndWritesAMovieWithTheMicrophone)
{
    const ScopedVariable source("VELISTO_CAMERA", "testsrc2=s=1280x720:r=30,format=yuyv422,realtime");
    EXPECT_EQ(camera.devices().size(), 1);
    // An ID that no longer exists does not keep the camera shut: the one that is there is opened.
    camera.open("unplugged long ago");
    ASSERT_TRUE(heard("opened"));
    // The live picture is smaller than the 1280 × 720 of the source. The movie keeps the full
    // width, as checked below.
    EXPECT_EQ(camera.picture().size(), QSize(960, 540));

    // The folder does not exist, so this ends in an error text as the second event. The camera
    // stays open, and the next movie can start.
    camera.startMovie(OwnFolders{}, folder / "fehlt/Kamera.mov", {});
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
    EXPECT_THAT(events.last(), testing::AllOf(testing::Ne("started"), testing::Ne("finished")));

    camera.startMovie(OwnFolders{}, movie, "usb");
    // Stamped by the clock that the camera uses too, so that sound and pictures share one time.
    microphones.hear(sound::tone(1), clock.now());
    ASSERT_TRUE(heard("started"));
    camera.close();
    // Closing ends the movie, but the file is complete and "finished" is noted only once this has
    // returned.
    camera.awaitMovie();
    EXPECT_EQ(events.last(), "finished");
    EXPECT_EQ(microphones.opened.last(), "usb");
    EXPECT_FALSE(microphones.isCapturing());
    EXPECT_TRUE(camera.picture().isNull());
    EXPECT_EQ(media::trackOf(movie, "v")["codec_name"].toString(), "h264");
    EXPECT_EQ(media::trackOf(movie, "v")["width"].toInt(), 1280);
    // Nothing else may remain in the folder, neither from the failed start nor from the writing.
    EXPECT_EQ(folder.entries(), QStringList{"Kamera.mov"});
}

TEST_F(DeviceCameraTest, ACameraThatGoesAwayLeavesAPlayableMovie)
{
    // The source ends after two seconds, which looks to the camera as if it had been unplugged.
    const ScopedVariable source("VELISTO_CAMERA", "testsrc2=d=2,realtime");
    // Without access to a microphone the movie is still made, only with no sound track.
    microphones.granted = Microphones::Access::denied;
    camera.open({});
    // Called before "opened" has arrived, so the start has to wait for the camera.
    camera.startMovie(OwnFolders{}, movie, {});
    ASSERT_TRUE(heard("finished"));
    EXPECT_EQ(failure, Camera::Failure::lost);
    EXPECT_FALSE(media::pictureOf(movie, 0).isNull());
    EXPECT_TRUE(media::trackOf(movie, "a").isEmpty());
}

TEST_F(DeviceCameraTest, ACameraThatGivesNoPictureIsMissing)
{
    // A source with sound alone: it opens, but a picture never comes.
    const ScopedVariable source("VELISTO_CAMERA", "sine");
    camera.open({});
    ASSERT_TRUE(waitUntil([&] { return failure.has_value(); }));
    EXPECT_EQ(failure, Camera::Failure::missing);
}

} // namespace
} // namespace velisto
