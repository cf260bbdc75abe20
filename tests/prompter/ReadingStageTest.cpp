/*
 * Checks the scrolling script column against the model it reports to. The stage writes the
 * rectangles of its sections into model.frames, and the model uses them with the clock to work out
 * the scroll position. Those rectangles are in the coordinates of the whole script, so tests
 * subtract clock.scrollY() to find a place on screen. Other tests cover clicks, accessibility,
 * mirroring and extreme input.
 */
#include "prompter/stage/ReadingStage.h"

#include "support/ModelFixture.h"
#include "support/Views.h"
#include "widgets/Design.h"

#include <QAccessible>
#include <QTest>

namespace velisto {
namespace {

class ReadingStageTest : public ModelFixture {
public:
    ReadingStageTest()
    {
        openProjectWith(sampleScript());
        model.withoutVideo = true;
        showView(stage, {800, 500});
        // Tests read the scroll position right away, so the model is ticked once the stage is on
        // show.
        model.tick();
    }

    QWidget& column() const { return named(stage, "Sprechertext"); }

    ReadingStage stage{model};
};

TEST_F(ReadingStageTest, ReportsWhereItsSectionsLieWheneverThatChanges)
{
    ASSERT_EQ(model.frames.size(), 3);
    EXPECT_EQ(model.stageHeight, 500);
    // 300 is 60 percent of the height of 500; after the resize below, 180 is again 60 percent of
    // 300.
    EXPECT_EQ(model.frames[0].seg.topLeft(), QPointF(24, 300));
    EXPECT_EQ(model.frames[1].seg.top(), model.frames[0].seg.bottom());
    EXPECT_TRUE(model.frames[1].seg.contains(model.frames[1].text));

    const double textHeight = model.frames[0].text.height();
    model.fontSize = 88;
    stage.resize(800, 300);
    settle();
    EXPECT_EQ(model.stageHeight, 300);
    EXPECT_EQ(model.frames[0].seg.top(), 180);
    EXPECT_GT(model.frames[0].text.height(), 1.9 * textHeight);
}

TEST_F(ReadingStageTest, KeepsScrollingAfterTheSameScriptWasLoadedAgain)
{
    const Script same = model.segments();
    // No settle() in between: the script goes and comes back equal, and the stage must still
    // report its frames for it.
    model.segments = {};
    model.segments = same;
    settle();

    model.seek(12);
    model.tick();
    // Rearranged, the bottom of the second section minus scrollY lies above the reading line, so
    // the text has moved on past that section.
    EXPECT_GT(model.clock.scrollY(), model.frames[1].seg.bottom() - 500 * Reading::lineShare);
    EXPECT_EQ(model.frames.size(), 3);
}

TEST_F(ReadingStageTest, AClickGoesToOneSecondBeforeTheSectionButADragDoesNot)
{
    const QPoint onSecond = model.frames[1].seg.center().toPoint() - QPoint(0, qRound(model.clock.scrollY()));
    // Released on the section but pressed 60 pixels beside it, which counts as a drag and leaves
    // the clock at 0.
    QTest::mousePress(&column(), Qt::LeftButton, {}, onSecond - QPoint(60, 0));
    QTest::mouseRelease(&column(), Qt::LeftButton, {}, onSecond);
    EXPECT_EQ(model.clock.time(), 0);

    QTest::mouseClick(&column(), Qt::LeftButton, {}, onSecond);
    EXPECT_EQ(model.clock.time(), 5);
}

TEST_F(ReadingStageTest, AScreenReaderFindsEachSectionWithItsStateAndCanGoThere)
{
    model.segments.edit([](Script& script) { script[2] = {"Schluss", 12, 16, "Tschüss.", {"leise", "lächeln"}}; });
    // 7 s falls into the second section, so the three states read, in order, as past, current and
    // still to come.
    model.seek(7);
    const QAccessibleInterface* script = QAccessible::queryAccessibleInterface(&column());
    ASSERT_EQ(script->childCount(), 3);
    EXPECT_EQ(script->child(0)->text(QAccessible::Value), "gelesen");
    EXPECT_EQ(script->child(1)->text(QAccessible::Value), "dran");

    QAccessibleInterface* last = script->child(2);
    EXPECT_EQ(last->text(QAccessible::Name), "Abschnitt Schluss, 0:12 bis 0:16: Tschüss.");
    EXPECT_EQ(last->text(QAccessible::Value), "kommt");
    EXPECT_EQ(last->text(QAccessible::Description), "leise, lächeln");
    last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The section starts at 12 s and the action goes there one second early, just as a click does.
    EXPECT_EQ(model.clock.time(), 11);
}

TEST_F(ReadingStageTest, MirroringFlipsTheText)
{
    const QRect text = model.frames[0].text.toRect().translated(0, -qRound(model.clock.scrollY()));
    // Both pictures are cut at the same rectangle, so the flipped text has to land exactly where
    // the plain text was.
    const QImage plain = pictureOf(stage).copy(text);
    model.mirror = true;
    const QImage mirrored = pictureOf(stage).copy(text);
    EXPECT_NE(mirrored, plain);
    EXPECT_EQ(mirrored, plain.mirrored(true, false));
}

TEST_F(ReadingStageTest, RunningTextMovesByFractionsOfAPixel)
{
    const QRect text = model.frames[1].text.toRect().translated(0, -qRound(model.clock.scrollY()));
    model.playing = true;
    settle();
    const auto textAt = [&](double offset) {
        // Rounding first gives both calls the same whole pixel n, in whichever order they run,
        // since n + 0.1 and n + 0.4 both round back to n. A stage that snapped to whole pixels
        // would draw the same picture twice.
        model.clock.scrollY = std::round(model.clock.scrollY()) + offset;
        return stage.grab(text).toImage();
    };
    EXPECT_NE(textAt(0.1), textAt(0.4));
}

TEST_F(ReadingStageTest, ShowsAnEnormousSectionAtANonsensicalFontSize)
{
    model.fontSize = 1e300;
    // The end time and the font size are finite but far beyond the range of int, and the text has
    // 100,000 characters. One frame and a picture are all that is asked for.
    model.segments = {{"Lang", 0, 1e300, QString("Wort ").repeated(20'000), {QString(5000, 'x')}}};
    settle();
    model.seek(5e299);
    model.tick();
    EXPECT_EQ(model.frames.size(), 1);
    EXPECT_FALSE(pictureOf(stage).isNull());
}

} // namespace
} // namespace velisto
