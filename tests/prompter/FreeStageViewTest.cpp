/*
 * Checks the stage for free takes from both sides: the tests change the model or click in the
 * view, then read the shown texts and the recorder state. The fixture builds one stage on the
 * shared model and shows it before a test body runs. The last test measures the layout instead.
 */
#include "prompter/stage/FreeStageView.h"

#include "support/FreeTakes.h"
#include "support/Views.h"

#include <QTest>

namespace velisto {

namespace {

using testing::Contains;
using testing::Not;

constexpr auto hint = "Leertaste oder Klick startet einen Take, noch einmal beendet ihn.";

class FreeStageViewTest : public FreeTakesFixture {
protected:
    FreeStageViewTest() { showView(stage); }

    void goTo(double time)
    {
        model.seek(time);
        model.tick();
    }

    FreeStageView stage{model};
};

} // namespace

TEST_F(FreeStageViewTest, ShowsTheTakeUnderTheFilmTimeExceptWhileOneIsBeingSpoken)
{
    addTake(65, 70, "Gesagt");
    EXPECT_THAT(shownTexts(stage), Contains(hint));
    goTo(65.3);
    EXPECT_THAT(shownTexts(stage), testing::IsSupersetOf({"1:05.3", "Gesagt"}));

    // The click lands on the stage itself, near its left edge, and not on a named button.
    QTest::mouseClick(&stage, Qt::LeftButton, {}, {5, 300});
    ASSERT_TRUE(waitUntil([this] { return model.isTakeRunning(); }));
    EXPECT_THAT(shownTexts(stage), Not(Contains(testing::AnyOf("Gesagt", hint))));

    click(stage, "Take beenden");
    EXPECT_TRUE(model.recorder.isOff());
    // The stage's own accessible interface must know an action under the button's name, so a take
    // can start without a pointer.
    QAccessible::queryAccessibleInterface(&stage)->actionInterface()->doAction(
        named(stage, "Take starten").accessibleName());
    EXPECT_FALSE(model.recorder.isOff());
}

TEST_F(FreeStageViewTest, APendingReplacementCanBeCancelled)
{
    model.replaceTakeID = addTake(12, 19.5, "alt");
    EXPECT_THAT(shownTexts(stage), Contains("Der nächste Take ersetzt 0:12.0–0:19.5."));
    click(stage, "Abbrechen");
    EXPECT_EQ(model.replaceTakeID(), std::nullopt);
    EXPECT_TRUE(model.recorder.isOff());
    EXPECT_FALSE(findNamed(stage, "Abbrechen"));
}

TEST_F(FreeStageViewTest, NothingOverlapsOrLeavesTheStageAtAnySize)
{
    const QUuid id = addTake(0, 5, "lang");
    model.setTakeText(id, QString("Ein sehr langer Satz. ").repeated(40));
    model.replaceTakeID = id;
    model.message = "Takes ließen sich nicht speichern.";
    goTo(1);
    for (const QSize size : {QSize(900, 600), QSize(460, 300), QSize(270, 220), QSize(520, 150)}) {
        stage.resize(size);
        settle();
        // A ring 999 pixels wide around the stage counts as taken from the start. A part that
        // sticks out hits the ring, and one that overlaps an earlier part hits the area added for
        // that part.
        QRegion taken = QRegion(stage.rect().adjusted(-999, -999, 999, 999)) - stage.rect();
        for (const QWidget* part : stage.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Hidden parts take up no room.
            if (part->isHidden())
                continue;
            EXPECT_FALSE(taken.intersects(part->geometry())) << size.width() << ' ' << part->metaObject()->className();
            taken += part->geometry();
        }
    }
}

} // namespace velisto
