/*
 * Takes one program through a first session: new project, film, text import, an edit in the script
 * editor, save and quit. Keys and answered panels drive it from outside, while its title, its
 * screenshots and the script file it writes show the results. Waits stand between the steps
 * because each one builds on the project state the previous one left.
 */
#include "core/Segment.h"
#include "support/RunningProgram.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

TEST(NewUser, GoesFromTheStartScreenToAnEditedScript)
{
    const TestFolder folder;
    const media::Film film{.seconds = 20, .frameRate = "5", .hertz = 0};
    media::writeFilm(folder / "Hafen.mp4", film);
    folder.write("text.txt", "# Morgen\nAm Hafen beginnt der Tag.\n\nDie Boote kehren zurück.\n");
    // A file that is missing or cannot be loaded counts as an empty script, so the waits may poll
    // before the first save.
    const auto savedScript = [&] { return Segment::load(folder / "Hafen/sprechertext.json").value_or(Script()); };
    RunningProgram program;
    const auto showsFilm = [&] {
        const QImage video = program.screenshot("Video");
        return media::distance(video.pixelColor(video.width() / 2, video.height() * 2 / 3), film.colour) < 20;
    };

    program.click("Neues Projekt …");
    program.answerPanel(folder / "Neues Film-Projekt");
    ASSERT_TRUE(waitUntil([&] { return program.title() == "Neues Film-Projekt"; }));

    program.press("ctrl+alt+o");
    program.answerPanel(folder / "Hafen.mp4");
    ASSERT_TRUE(waitUntil(showsFilm));
    EXPECT_EQ(program.title(), "Hafen");

    program.press("ctrl+shift+i");
    program.answerPanel(folder / "text.txt");
    ASSERT_TRUE(waitUntil([&] { return savedScript().size() == 2; }));
    // The last section ends half a second before the 20 s film does.
    EXPECT_EQ(savedScript()[1].ende, 19.5);

    program.press("ctrl+e");
    program.awaitShown("Verwerfen");
    // The typed sentence keeps its trailing space because it lands in front of the text already
    // there.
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
