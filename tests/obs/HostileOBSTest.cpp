#include "obs/OBSClient.h"

#include "support/HostileOBS.h"
#include "support/Support.h"

namespace velisto {

/// A client and what it keeps.
struct HostileOBSRig {
    void connect(const HostileOBS& obs)
    {
        client.connect("127.0.0.1", obs.port(), {});
        ASSERT_TRUE(waitUntil([&] { return client.state().kind != OBSClient::State::connecting; }));
    }

    const TestFolder folder;
    SettingsStore store{folder / "velisto.conf"};
    ManualClock clock;
    OBSClient client{store, clock};
};

TEST(HostileOBS, APeerThatWouldFillTheMemoryIsLeftWithAWord)
{
    const std::pair<HostileOBS::Misdeed, QString> cases[] = {
        {HostileOBS::hugeFrame,
         "OBS hat eine Nachricht geschickt, die viel zu groß ist. Die Verbindung zu OBS wurde getrennt."},
        // It reads nothing, so that every pong waits.
        {HostileOBS::pingFlood, "OBS nimmt nichts mehr an, was Velisto schickt. Die Verbindung zu OBS wurde getrennt."},
    };
    for (const auto& [misdeed, failure] : cases) {
        HostileOBSRig rig;
        HostileOBS obs(misdeed);
        const qint64 before = peakMegabytes();
        rig.connect(obs);

        ASSERT_TRUE(waitUntil([&] { return rig.client.state().kind == OBSClient::State::failed; }, 60s)) << misdeed;
        EXPECT_EQ(rig.client.state().failure, failure);
        EXPECT_TRUE(waitUntil([&] { return obs.dropped(); })) << misdeed;
        if (peaksTellWhatIsHeld) {
            EXPECT_LT(peakMegabytes() - before, 64) << misdeed;
        }
    }
}

class HostileOBSTest : public testing::Test, public HostileOBSRig {};

TEST_F(HostileOBSTest, AMessageLargerThanAnyFromOBSStillArrivesWhole)
{
    HostileOBS obs(HostileOBS::largeHello);
    connect(obs);
    EXPECT_TRUE(client.isConnected()) << client.state().failure.toStdString();
}

TEST_F(HostileOBSTest, AFloodOfEventsLeavesTheEventLoopFree)
{
    HostileOBS obs(HostileOBS::eventFlood);
    connect(obs);
    ASSERT_TRUE(client.isConnected());

    // A frame's timer, as the tick has it. The flood is read in pieces, with turns of the event loop between them, so
    // the timer fires again and again while it runs, however fast the machine reads. (How long each piece takes is a
    // figure of the machine: scripts/bench obs.)
    QTimer tick;
    int firings = 0;
    tick.callOnTimeout([&] { ++firings; });
    tick.start(16);
    constexpr qint64 flood = 256 << 20;
    constexpr qint64 mostPerFiring = 32 << 20;
    const qint64 before = peakMegabytes();
    EXPECT_TRUE(waitUntil([&] { return obs.sent() > flood; }, 60s));
    tick.stop();

    EXPECT_TRUE(client.isConnected());
    EXPECT_GE(firings, flood / mostPerFiring);
    if (peaksTellWhatIsHeld) {
        EXPECT_LT(peakMegabytes() - before, 64);
    }
    RecordProperty("timerFirings", QString::number(firings).toStdString());
}

} // namespace velisto
