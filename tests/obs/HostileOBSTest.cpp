#include "obs/OBSClient.h"

#include "support/HostileOBS.h"
#include "support/Support.h"

#include <QElapsedTimer>
#include <QFile>

namespace velisto {

namespace {

/// The most memory that this process has held so far, in MB.
qint64 peakMegabytes()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    return 0;
}

} // namespace

class HostileOBSTest : public testing::Test {
public:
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

TEST_F(HostileOBSTest, AMessageLargerThanOBSSendsEndsTheConnectionAndCostsNoMemory)
{
    HostileOBS obs(HostileOBS::hugeFrame);
    const qint64 before = peakMegabytes();
    connect(obs);

    ASSERT_TRUE(waitUntil([&] { return client.state().kind == OBSClient::State::failed; }));
    EXPECT_EQ(client.state().failure, "OBS hat eine Nachricht geschickt, die viel zu groß ist. Die Verbindung zu OBS "
                                      "wurde getrennt.");
    EXPECT_TRUE(waitUntil([&] { return obs.dropped(); }));
    EXPECT_LT(peakMegabytes() - before, 64);
}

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

    // A frame's timer, as the tick has it, and the longest wait between two of its firings while the flood runs.
    QTimer tick;
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    tick.callOnTimeout([&] { longest = std::max(longest, sinceLast.restart()); });
    tick.start(16);
    sinceLast.start();
    constexpr qint64 flood = 256 << 20;
    EXPECT_TRUE(waitUntil([&] { return obs.sent() > flood; }, 60s));
    tick.stop();

    EXPECT_TRUE(client.isConnected());
    EXPECT_LT(longest, 250) << "ms between two frames";
    RecordProperty("longestFrameGapMs", QString::number(longest).toStdString());
}

} // namespace velisto
