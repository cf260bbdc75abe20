/*
 * Moves the host clock by hand and checks how the model's own clock plays, stalls, seeks and
 * scrolls.
 */
#include "support/ModelFixture.h"

namespace velisto {

using OwnClock = ModelFixture;

TEST_F(OwnClock, RunsAtItsTempoSurvivesAStallAndStopsAtTheEnd)
{
    openProjectWith({{"Lang", 1, 40, "Text"}});
    model.rate = 1.25;
    model.togglePlay();
    advance(4);
    EXPECT_DOUBLE_EQ(model.clock.time(), 5);

    hostClock.advance(2);
    model.tick();
    // Of a two-second stall just 0.25 s counts, times the tempo.
    EXPECT_DOUBLE_EQ(model.clock.time(), 5 + 0.25 * 1.25);

    model.seek(43.5);
    advance(1);
    EXPECT_EQ(model.clock.time(), 44);
    EXPECT_FALSE(model.playing());

    model.togglePlay();
    EXPECT_EQ(model.clock.time(), 0);
    EXPECT_TRUE(model.playing());
}

TEST_F(OwnClock, SeeksStayOnTheFilmButALongFreeTakeIsNotThrownBack)
{
    for (const auto& [target, reached] : {std::pair(-3.0, 0.0), {NAN, 0.0}, {1e300, 30.0}}) {
        model.seek(target);
        EXPECT_EQ(model.clock.time(), reached);
    }
    model.mode = PrompterMode::frei;
    model.togglePlay();
    // Playing on from 30 for 20 seconds passes the film's end, so skipping back 5 gives 45.
    advance(20);
    model.skip(-5);
    EXPECT_EQ(model.clock.time(), 45);
}

TEST_F(OwnClock, TheStageJumpsUntilItIsMeasuredAndEasesAfterwards)
{
    openProjectWith({{"Eins", 0, 10, "Text"}});
    model.fontSize = 50;
    model.stageHeight = 100;
    model.tick();
    model.frames = {{0, {{0, 0, 400, 100}, {0, 8, 400, 100}}}};
    model.tick();
    EXPECT_DOUBLE_EQ(model.clock.scrollY(), 8 - 38 + 30);

    model.frames[0].text.translate(0, 100);
    model.tick();
    // Easing covers 14 of the 100 to the new target in one tick.
    EXPECT_DOUBLE_EQ(model.clock.scrollY(), 14);

    // A seek jumps again: 100 from the shift and half the height of 100.
    model.seek(5);
    model.tick();
    EXPECT_DOUBLE_EQ(model.clock.scrollY(), 150);
}

} // namespace velisto
