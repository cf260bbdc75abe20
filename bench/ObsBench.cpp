#include "bench/Bench.h"

#include "obs/OBSClient.h"
#include "support/HostileOBS.h"
#include "support/Support.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace velisto::bench {
namespace {

constexpr int frameMilliseconds = 16;

/// A client of its own, connected to a stand-in that misbehaves once OBS would have identified itself.
struct Connection {
    explicit Connection(HostileOBS::Misdeed misdeed)
        : obs(misdeed)
    {
        client.connect("127.0.0.1", obs.port(), {});
        // Any state but connecting ends the wait, a failure too, so the callers check for the
        // state they need.
        if (!waitUntil([&] { return client.state().kind != OBSClient::State::connecting; }))
            qFatal("The stand-in did not answer.");
    }

    // The order matters: the store takes its path from the folder, and the client is given store
    // and clock, so it is built after them and destroyed before them.
    HostileOBS obs;
    const TestFolder folder;
    SettingsStore store{folder / "velisto.conf"};
    ManualClock clock;
    OBSClient client{store, clock};
};

/// The longest wait between two firings of a frame's timer while 256 MB of small events arrive.
double longestFrameGap()
{
    Connection connection(HostileOBS::eventFlood);
    QTimer tick;
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    // restart() returns the time since the last firing: if one handler holds the loop for 100 ms,
    // about 100 is recorded instead of 16.
    tick.callOnTimeout([&] { longest = std::max(longest, sinceLast.restart()); });
    tick.start(frameMilliseconds);
    sinceLast.start();
    constexpr qint64 flood = 256 << 20;
    // A client that had dropped the connection would show short gaps without having taken in the
    // flood.
    if (!waitUntil([&] { return connection.obs.sent() > flood; }, 120s) || !connection.client.isConnected())
        qFatal("The flood did not get through.");
    return static_cast<double>(longest);
}

const Benchmark flood("obs", [] {
    std::vector<double> gaps;
    for (int round = 0; round < 3; ++round)
        gaps.push_back(longestFrameGap());
    reportAtMost("longest wait of a frame's timer while 256 MB of events arrive", median(gaps), 50, "ms");

    // VmHWM is the highest resident size so far and doesn't fall when memory is released, so only
    // growth beyond the peak of the event rounds counts.
    const double before = megabytes(QCoreApplication::applicationPid(), "VmHWM");
    Connection pinging(HostileOBS::pingFlood);
    QElapsedTimer untilLeft;
    untilLeft.start();
    if (!waitUntil([&] { return pinging.client.state().kind == OBSClient::State::failed; }, 60s))
        qFatal("A peer that reads nothing was not left.");
    report("time until a peer that reads nothing is left", static_cast<double>(untilLeft.elapsed()), "ms");
    reportAtMost("peak memory added by a peer that reads nothing",
                 megabytes(QCoreApplication::applicationPid(), "VmHWM") - before, 32, "MB");
});

} // namespace
} // namespace velisto::bench
