/*
 * Checks that a model linked to OBS takes its time and length from the media input that the
 * loopback plays, and that it sends the play command that fits the reported cursor and state.
 */
#include "support/LoopbackOBS.h"
#include "support/ModelFixture.h"

namespace velisto {

using testing::ElementsAre;

class OBSTransport : public ModelFixture {
public:
    void connect()
    {
        model.obs.connect("127.0.0.1", obs.port(), {});
        ASSERT_TRUE(waitUntil([&] { return model.obs.cursorValid(); }));
        model.tick();
    }

    QString commandOfPlay()
    {
        // Only what this play sends should be in the result.
        obs.commands.clear();
        model.togglePlay();
        EXPECT_TRUE(waitUntil([&] { return model.playing(); }));
        return obs.commands.join(' ');
    }

    LoopbackOBS obs;
};

TEST_F(OBSTransport, FilmTimeFollowsALongFilmInAnEmptyProject)
{
    // Milliseconds, which the clock turns into seconds.
    obs.cursor = 45'000;
    connect();
    EXPECT_EQ(model.clock.time(), 45);
    EXPECT_EQ(model.length(), 60);

    model.linkOBS = false;
    EXPECT_EQ(model.timeSource(), TimeSource::ownClock);
    EXPECT_EQ(model.length(), 30);
}

TEST_F(OBSTransport, ResumesWhileTheDurationIsUnknown)
{
    obs.cursor = 5000;
    obs.duration = QJsonValue();
    connect();
    EXPECT_EQ(commandOfPlay(), "PLAY");
}

TEST_F(OBSTransport, StartsFromTheTopAfterARewindAndAfterTheEnd)
{
    obs.cursor = 5000;
    // A rewind to 0 lands on the first frame, 0.1 s, which still counts as the top, so play
    // restarts instead of going on from there.
    obs.firstFrame = 100;
    connect();
    model.rewind();
    ASSERT_TRUE(waitUntil([&] { return model.clock.time() == 0.1; }));
    EXPECT_THAT(obs.commands, ElementsAre("PAUSE", "seek 0"));
    EXPECT_EQ(commandOfPlay(), "RESTART");

    obs.mediaState = "ENDED";
    ASSERT_TRUE(waitUntil([&] { return model.clock.time() == 60; }));
    model.seek(10);
    ASSERT_TRUE(waitUntil([&] { return !model.message().isEmpty(); }));
    EXPECT_TRUE(model.message().startsWith("OBS: The media input must be"));
    EXPECT_EQ(commandOfPlay(), "RESTART");
}

} // namespace velisto
