/*
 * Drives a CameraRecorder with a scripted camera and a hand-moved clock, so that each test decides
 * when the camera opens, when its movie starts and how it ends. A take goes through
 * startRecording, opened, movieStarted, stopRecording and finishMovie; the film waits until
 * onRecording releases it. The tests hold the recorder to that release on success and failure
 * alike, and to a sidecar with the runs beside the movie.
 */
#include "recording/CameraRecorder.h"

#include "base/Paths.h"
#include "recording/CameraTake.h"
#include "support/ScriptedCamera.h"
#include "support/Support.h"

namespace velisto {
namespace {

using State = CameraRecorder::State;

struct CameraRecorderTest : testing::Test {
    CameraRecorderTest()
    {
        recorder.enabled = true;
        recorder.onRecording = [this] { ++releases; };
        recorder.show = recorder.showSuccess = [this](const QString& text) { notice = text; };
        recorder.audioUID = [] { return "headset"; };
    }

    // Leaves the recorder in the middle of a movie. Both signals are needed: opened lets it begin
    // a movie, and movieStarted gives that movie its zero on the clock.
    void startTake()
    {
        recorder.startRecording(OwnFolders{}, takes);
        emit camera.opened();
        emit camera.movieStarted(clock.now());
    }

    void play(double from, int seconds)
    {
        // Both ends are included: play(10, 2) sends film times 10, 11 and 12, the first of them a
        // second after the call.
        for (int second = 0; second <= seconds; ++second) {
            clock.advance(1);
            recorder.update(from + second, true, clock.now());
        }
    }

    TestFolder folder;
    const QString takes = folder / "Aufnahmen";
    SettingsStore store{folder / "settings"};
    ManualClock clock;
    ScriptedCamera camera;
    CameraRecorder recorder{store, camera};
    int releases = 0; ///< How often the film was told that it need not wait any longer.
    QString notice;
};

TEST_F(CameraRecorderTest, ATakeLeavesAMovieWithItsRunsAndTheCameraOpen)
{
    recorder.startRecording(OwnFolders{}, takes);
    emit camera.opened();
    EXPECT_TRUE(recorder.starting());
    EXPECT_EQ(camera.microphone, "headset");
    const QString movie = camera.movie;
    EXPECT_THAT(movie.toStdString(), testing::ContainsRegex("/Aufnahmen/Kamera [0-9-]{10} [0-9-]{8}\\.mov$"));

    emit camera.movieStarted(clock.now());
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(recorder.state(), State::recording);
    play(10, 2);
    recorder.stopRecording();
    play(13, 2);
    camera.finishMovie();

    EXPECT_EQ(recorder.state(), State::preview);
    EXPECT_EQ(notice, "Kamera gespeichert: " + fileNameOf(movie));
    // Film 10 was reported 1 s after movieStarted and film 12 at 3 s, hence 1, 10 and a length of
    // 2. The updates from 13 on came after stopRecording and are left out.
    EXPECT_EQ(CameraTake::latest(takes).value().take.runs, QList<CameraRun>({{1, 10, 2}}));
}

TEST_F(CameraRecorderTest, EveryFailureOnTheWayToAMovieLetsTheTakeGoOn)
{
    struct Case {
        std::function<void()> happen;
        QString notice;
        bool denied = false;
    };
    const Case cases[] = {
        {[&] { emit camera.failed(Camera::Failure::missing); }, "Keine Kamera gefunden."},
        {[&] { emit camera.failed(Camera::Failure::notAllowed); }, "Kein Zugriff auf die Kamera. Dein", true},
        {[&] {
             emit camera.opened();
             camera.finishMovie(Error{"Kein Platz."});
         },
         "Kameraaufnahme fehlgeschlagen: Kein Platz."},
        {[&] { recorder.enabled = false; }, ""},
    };
    for (const Case& failure : cases) {
        releases = 0;
        notice.clear();
        recorder.startRecording(OwnFolders{}, takes);
        failure.happen();
        EXPECT_EQ(notice.left(failure.notice.size()), failure.notice);
        EXPECT_EQ(releases, 1) << failure.notice;
        EXPECT_FALSE(recorder.starting()) << failure.notice;
        EXPECT_EQ(recorder.denied(), failure.denied) << failure.notice;
    }
    camera.finishMovie(Error::cancelled());
    EXPECT_EQ(notice, "");
    EXPECT_EQ(folder.entries("Aufnahmen"), QStringList());

    // The parent is a plain file, so the folder cannot be made. The count of releases goes on from
    // the 1 of the last case.
    recorder.startRecording(OwnFolders{}, folder.write("Datei", "") + "/Aufnahmen");
    emit camera.opened();
    EXPECT_EQ(notice, "Ordner für die Kamera ließ sich nicht anlegen.");
    EXPECT_EQ(releases, 2);
}

TEST_F(CameraRecorderTest, ATakeThatStartsWhileTheLastMovieIsFinishingGetsItsOwn)
{
    recorder.startRecording(OwnFolders{}, takes);
    emit camera.opened();
    const QString first = camera.movie;
    recorder.stopRecording();
    recorder.startRecording(OwnFolders{}, takes);
    // Belongs to the first movie, which starts only after its take was stopped; it must not
    // release the film for the second take.
    emit camera.movieStarted(clock.now());
    EXPECT_EQ(camera.movie, first);
    EXPECT_EQ(releases, 0);

    camera.finishMovie();
    EXPECT_THAT(camera.movie, testing::AllOf(testing::Ne(first), testing::Ne("")));
    emit camera.movieStarted(clock.now());
    EXPECT_EQ(releases, 1);
}

TEST_F(CameraRecorderTest, AMovieKeepsItsSidecarHoweverItEnds)
{
    startTake();
    recorder.enabled = false;
    EXPECT_TRUE(camera.stopped);
    // Switching off stops the camera at once, but the state holds until the movie is finished, so
    // that its sidecar can still be written.
    EXPECT_EQ(recorder.state(), State::recording);
    camera.finishMovie();
    EXPECT_EQ(recorder.state(), State::off);

    startTake();
    emit camera.failed(Camera::Failure::lost);
    camera.finishMovie();
    EXPECT_EQ(notice, "Die Kamera liefert kein Bild mehr. Die Tonaufnahme läuft ohne Bild.");
    EXPECT_EQ(recorder.state(), State::off);

    startTake();
    recorder.finishRecording();
    // One sidecar from each way to end: switched off, camera lost, and finishRecording, which here
    // needs no finishMovie from the test.
    EXPECT_EQ(CameraTake::all(takes).size(), 3);

    startTake();
    // A folder with the sidecar's name, and a file in it, blocks the write.
    folder.write("Aufnahmen/" + stemOf(camera.movie) + ".json/im Weg", "");
    camera.finishMovie();
    EXPECT_TRUE(notice.startsWith("Kamera-Zeiten ließen sich nicht speichern: ")) << notice;
}

TEST_F(CameraRecorderTest, ThePreviewFollowsTheChosenCameraButAMovieKeepsItsOwn)
{
    camera.plugged = {{"usb-1", "Webcam"}};
    emit camera.devicesChanged();
    EXPECT_EQ(recorder.devices(), camera.plugged);

    recorder.startPreview();
    emit camera.opened();
    recorder.deviceID = "usb-1";
    EXPECT_EQ(camera.openDevice, "usb-1");

    startTake();
    recorder.deviceID = "usb-2";
    EXPECT_EQ(camera.openDevice, "usb-1");
    EXPECT_FALSE(camera.stopped);
}

} // namespace
} // namespace velisto
