/*
 * Opens a prepared project in the running program and judges playback by the picture. The fixture
 * writes script, settings and film before a program starts, and the tests then compare pixels,
 * stage images and the window title. Its film is red and turns green at 2 s, so a colour stands
 * for a film time.
 */
#include "base/Json.h"
#include "support/ModelFixture.h"
#include "support/RunningProgram.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

class ReadingTest : public testing::Test {
public:
    ReadingTest()
    {
        folder.write("Hafen/sprechertext.json", compactJson(listToJson(sampleScript())));
        folder.write("Hafen/velisto.json", R"({"video": "film.mp4"})");
        media::writeFilm(folder / "Hafen/film.mp4",
                         {.seconds = 8, .filter = "drawbox=c=red:t=fill,drawbox=c=lime:t=fill:enable='gte(t,2)'"});
    }

    static bool comesToShow(const RunningProgram& program, const QColor& color)
    {
        return waitUntil([&] {
            const QImage video = program.screenshot("Video");
            return media::distance(video.pixelColor(video.rect().center()), color) < 60;
        });
    }

    const TestFolder folder;
    // Built from `folder`, which must therefore stay declared first.
    const QString project = folder / "Hafen";
};

TEST_F(ReadingTest, TheFilmPlaysAndTheScriptScrollsUntilTheProgramIsEnded)
{
    const PrivateSoundServer sound;
    RunningProgram program({.project = project});
    EXPECT_EQ(program.title(), "Hafen");
    ASSERT_TRUE(comesToShow(program, Qt::red));
    const QImage before = program.screenshot("Bühne");

    program.press("ctrl+alt+space");

    // Green proves that playback has passed 2 s, not merely that it was started.
    ASSERT_TRUE(comesToShow(program, Qt::green));
    EXPECT_NE(program.screenshot("Bühne"), before);
    EXPECT_EQ(program.terminate(), 0);
}

TEST_F(ReadingTest, UnderATestRunnerNothingIsReopened)
{
    const ScopedVariable runner("XCTestConfigurationFilePath", "1");
    // The project is passed as in the other test, yet the title stays that of a program without
    // one.
    EXPECT_EQ(RunningProgram({.project = project}).title(), "Velisto");
}

} // namespace
} // namespace velisto
