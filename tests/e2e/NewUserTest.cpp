#include "core/Segment.h"
#include "support/RunningProgram.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

// In the window at its first size.
constexpr QPoint onNewProject(330, 306);
constexpr QPoint onFilm(380, 170);
constexpr QPoint belowFilm(4, 340);

TEST(NewUser, GoesFromTheStartScreenToAnEditedScript)
{
    const TestFolder folder;
    const media::Film film{.seconds = 20, .frameRate = "5", .hertz = 0};
    media::writeFilm(folder / "Hafen.mp4", film);
    folder.write("text.txt", "# Morgen\nAm Hafen beginnt der Tag.\n\nDie Boote kehren zurück.\n");
    const auto savedScript = [&] { return Segment::load(folder / "Hafen/sprechertext.json").value_or(Script()); };
    RunningProgram program;
    const auto colourAt = [&](QPoint point) { return program.screenshot().pixelColor(point); };

    program.click(onNewProject);
    program.answerPanel(folder / "Neues Film-Projekt");
    ASSERT_TRUE(waitUntil([&] { return program.title() == "Neues Film-Projekt"; }));

    program.press("ctrl+alt+o");
    program.answerPanel(folder / "Hafen.mp4");
    ASSERT_TRUE(waitUntil([&] { return media::distance(colourAt(onFilm), film.colour) < 20; }));
    EXPECT_EQ(program.title(), "Hafen");

    program.press("ctrl+shift+i");
    program.answerPanel(folder / "text.txt");
    ASSERT_TRUE(waitUntil([&] { return savedScript().size() == 2; }));
    EXPECT_EQ(savedScript()[1].ende, 19.5);

    program.press("ctrl+e");
    ASSERT_TRUE(waitUntil([&] { return colourAt(belowFilm).lightnessF() > 0.5; })) << "the editor is light";
    program.type("\t\t0,5\t\t\t\tGuten Morgen! ");
    program.press("ctrl+s");
    ASSERT_TRUE(waitUntil([&] { return savedScript().value(0).start == 0.5; }));
    EXPECT_EQ(savedScript()[0].szene, "Morgen");
    EXPECT_EQ(savedScript()[0].text, "Guten Morgen! Am Hafen beginnt der Tag.");

    program.press("ctrl+q");
    EXPECT_EQ(program.awaitExit(), 0);
}

} // namespace
} // namespace velisto
