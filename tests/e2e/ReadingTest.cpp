#include "base/Json.h"
#include "base/Paths.h"
#include "support/ModelFixture.h"
#include "support/RunningProgram.h"

namespace velisto {
namespace {

// In the window at its first size.
constexpr QPoint onFilm(380, 110);
constexpr QRect onStage(0, 240, 760, 120);

/// Red for two seconds, then green.
void makeFilm(const QString& path)
{
    runTool("ffmpeg", {"-v", "error", "-filter_complex",
                       "color=red:s=320x180:r=10:d=2[a];color=lime:s=320x180:r=10:d=18[b];[a][b]concat;sine=d=20",
                       "-c:v", "libx264", "-preset", "ultrafast", path});
}

bool showsColor(const RunningProgram& program, const QColor& color)
{
    const QColor shown = program.screenshot().pixelColor(onFilm);
    return std::abs(shown.red() - color.red()) + std::abs(shown.green() - color.green()) < 80;
}

TEST(Reading, TheFilmPlaysAndTheScriptScrollsUntilTheProgramIsEnded)
{
    const TestFolder folder;
    const QString project = folderOf(folder.write("Hafen/sprechertext.json", compactJson(listToJson(sampleScript()))));
    makeFilm(project + "/film.mp4");
    folder.write("Hafen/velisto.json", R"({"video": "film.mp4"})");
    const PrivateSoundServer sound;
    RunningProgram program({.project = project});
    EXPECT_EQ(program.title(), "Hafen");
    ASSERT_TRUE(waitUntil([&] { return showsColor(program, Qt::red); }));
    const QImage before = program.screenshot().copy(onStage);

    program.click({22, 40});

    ASSERT_TRUE(waitUntil([&] { return showsColor(program, Qt::green); }));
    EXPECT_NE(program.screenshot().copy(onStage), before);
    EXPECT_EQ(program.terminate(), 0);
}

} // namespace
} // namespace velisto
