/*
 * Plays through recordings with a camera, whose signals the tests emit by hand in place of a
 * device. A take waits for the camera's first picture before the film runs, and its sound must
 * survive whatever the camera does. Beside each movie a CameraTake keeps the runs that tie movie
 * time to film time, and HeadActions needs them for the export. Results and failures reach the
 * user through the one notice of the recorder, so neither side may cover the other's.
 */
#include "model/HeadActions.h"
#include "recording/CameraTake.h"
#include "support/ModelFixture.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

// The project is opened by the member's initialiser and therefore before the camera is switched on
// in the constructor.
struct CameraInModel : ModelFixture {
    CameraInModel() { model.camera.enabled = true; }

    // Follows the order of a real start: recording is requested, the camera opens, and its movie
    // begins. Only the last signal lets the film run.
    void startTake()
    {
        model.toggleRecording();
        emit camera.opened();
        emit camera.movieStarted(hostClock.now());
    }

    const QString project = openProjectWith(sampleScript());
};

TEST_F(CameraInModel, TheFilmWaitsForTheCameraAndQuittingKeepsTheMovieInStep)
{
    model.recorder.deviceUID = "usb";
    model.toggleRecording();
    emit camera.opened();
    // Half a second with the camera open but no movie yet: the film must not have moved.
    advance(0.5);
    EXPECT_FALSE(model.playing());
    EXPECT_EQ(camera.microphone, "usb");

    // The movie began a quarter of a second before its signal arrived, so film time 0 lies 0.25 s
    // into the movie. This offset is what the saved run must contain.
    emit camera.movieStarted(hostClock.now() - Seconds(0.25));
    EXPECT_TRUE(model.playing());
    advance(2);
    model.shutDown();

    const QList<CameraRun> runs = CameraTake::latest(model.recordingsFolder()).value().take.runs;
    // The model was shut down during the take, without a stop by the user; the run still has to be
    // closed at 2 s and saved.
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].camera - runs[0].film, 0.25);
    EXPECT_EQ(runs[0].filmEnd(), 2);
}

TEST_F(CameraInModel, ACameraThatFailsNeverCostsTheTake)
{
    model.toggleRecording();
    // The camera fails before it opens, so no movie will ever begin and the take has to stop
    // waiting for one.
    emit camera.failed(Camera::Failure::missing);
    EXPECT_TRUE(model.playing());
    EXPECT_EQ(model.recorder.notice(), "Keine Kamera gefunden. Die Tonaufnahme läuft ohne Bild.");
    model.toggleRecording();

    startTake();
    advance(1);
    emit camera.failed(Camera::Failure::lost);
    camera.finishMovie();
    advance(1);
    EXPECT_TRUE(model.playing());
    model.shutDown();
    const QStringList takes = QDir(model.recordingsFolder()).entryList({"*.wav"});
    // The first take ended before the clock moved. The one file lasts 1 + 1 seconds, so it is the
    // second take, with its sound unbroken across the loss of the camera.
    ASSERT_EQ(takes.size(), 1);
    EXPECT_NEAR(media::durationOf(model.recordingsFolder() + '/' + takes[0]), 2, 0.05);
}

TEST_F(CameraInModel, NeitherTakeNorMovieCoversTheOthersFailureWithItsSuccess)
{
    startTake();
    advance(1);
    microphones.breakDown();
    model.shutDown();
    // The movie ends well after the microphone broke, and its success must not replace this
    // message.
    EXPECT_TRUE(model.recorder.notice().startsWith("Der Toneingang ist weg")) << model.recorder.notice();

    startTake();
    advance(1);
    model.toggleRecording();
    camera.finishMovie(Error{"Kein Platz."});
    // Brings in the result of the sound file too, so the notice is read when both are known and
    // the movie's failure has to have outlasted the other's success.
    model.recorder.finishWrites();
    EXPECT_EQ(model.recorder.notice(), "Kameraaufnahme fehlgeschlagen: Kein Platz.");
}

TEST_F(CameraInModel, AMicrophoneThatFailsToStartStopsTheCamera)
{
    // The preview has the camera open already, so the refused microphone must stop a device that
    // is in use and not merely cancel a start.
    model.camera.startPreview();
    emit camera.opened();
    microphones.refusal = MicCapture::Failure::cannotAdd();
    model.toggleRecording();
    EXPECT_TRUE(camera.stopped);
    EXPECT_FALSE(model.camera.starting());
}

TEST_F(CameraInModel, TheHeadExportNeedsAMovieThatLiesOnTheFilm)
{
    const auto noticeBecomes = [this](const QString& notice) {
        return waitUntil([&] { return model.recorder.notice() == notice; });
    };
    HeadActions::exportHead(model, true);
    EXPECT_TRUE(model.recorder.notice().startsWith("Noch keine Kameraaufnahme."));

    // Without a take, the Fassung has no head, and the newest movie stands in.
    const QString movie = media::writeFilm(model.recordingsFolder() + "/Kamera 1.mov");
    // Without runs the movie has no place in the film, as when it was recorded while the film
    // stood still.
    CameraTake take{"Kamera 1.mov", {}, QDateTime::currentDateTime()};
    ASSERT_TRUE(succeeded(take.save(OwnFolders{}, movie)));
    HeadActions::exportHead(model, true);
    EXPECT_TRUE(noticeBecomes("„Kamera 1.mov“ liegt an keiner Filmzeit: Der Film lief beim Aufnehmen nicht."));
    // The refusal comes before the user is asked for a target file.
    EXPECT_TRUE(panels.requests.isEmpty());

    // One run of a second that starts at 0 in both the film and the movie is enough to make the
    // same file exportable.
    take.runs = {{0, 0, 1}};
    ASSERT_TRUE(succeeded(take.save(OwnFolders{}, movie)));
    model.attachVideo(media::writeFilm(folder / "Film.mp4", {.seconds = 1}));
    panels.paths = {project + "/Kopf.mov"};
    HeadActions::exportHead(model, true);
    ASSERT_TRUE(noticeBecomes("Exportiert: Kopf.mov"));
    EXPECT_EQ(media::trackOf(panels.revealed.value(0), "v")["codec_name"].toString(), "prores");
}

} // namespace
} // namespace velisto
