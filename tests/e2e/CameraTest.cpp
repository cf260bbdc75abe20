/*
 * Starts the real program with a film project and a test camera, begins a take, ends the program
 * while it runs, and reads back the movie and its run data from the project's Aufnahmen folder.
 */
#include "base/Json.h"
#include "base/Paths.h"
#include "recording/CameraTake.h"
#include "support/ModelFixture.h"
#include "support/RunningProgram.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

TEST(Camera, QuittingInMidTakeLeavesTheMovieWithSoundAndSidecar)
{
    const TestFolder folder;
    const QString project = folderOf(folder.write("Hafen/sprechertext.json", compactJson(listToJson(sampleScript()))));
    media::writeFilm(project + "/film.mp4", {.seconds = 120, .size = {160, 90}, .frameRate = "2", .hertz = 0});
    folder.write("Hafen/velisto.json", R"({"video": "film.mp4"})");
    const PrivateSoundServer sound;
    const ScopedVariable camera("VELISTO_CAMERA", "color=lime:s=640x360:r=30,format=yuyv422,realtime");
    RunningProgram program({.project = project, .settings = {{"camera.enabled", true}}});
    program.awaitShown("Filmzeit 0:00 von 2:00");

    program.press("ctrl+alt+a");
    // The pattern leaves out 0:00 to 0:02, so some seconds of film have passed before the take is
    // cut off.
    program.awaitShown("Filmzeit (?!0:0[0-2]).* von 2:00");
    EXPECT_EQ(program.terminate(), 0);

    const std::optional<CameraMovie> movie = CameraTake::latest(project + "/Aufnahmen");
    ASSERT_TRUE(movie);
    ASSERT_FALSE(movie->take.runs.isEmpty());
    EXPECT_GT(movie->take.runs.last().filmEnd(), 1);
    // Qt::green is pure green, the same as lime in FFmpeg, so the first picture shows that the
    // movie comes from this camera.
    EXPECT_LT(media::distance(media::colourOf(media::pictureOf(movie->path, 0)), Qt::green), 8);
    EXPECT_EQ(media::trackOf(movie->path, "a")["codec_name"].toString(), "aac");
}

} // namespace
} // namespace velisto
