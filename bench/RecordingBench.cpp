#include "bench/Bench.h"

#include "support/ModelFixture.h"

#include <QCoreApplication>

#include <algorithm>

namespace velisto::bench {
namespace {

constexpr double tickLength = 1.0 / 60;
constexpr int ticksPerMinute = 3600;

/// A recorder that is ticked by hand, faster than real time.
struct HandTicked {
    explicit HandTicked(double startOfFilm)
        : film(startOfFilm)
    {
        recorder.folder = [this] { return folder.path(); };
        recorder.start();
    }

    /// The cost of each tick, in milliseconds.
    std::vector<double> recordOneMinute()
    {
        const std::vector<float> buffer(800, 0.25F);
        std::vector<double> costs;
        for (int tick = 0; tick < ticksPerMinute; ++tick) {
            microphones.hear(buffer, clock.now());
            clock.advance(tickLength);
            film += tickLength;
            costs.push_back(millisecondsFor([this] { recorder.update(film, true); }));
        }
        return costs;
    }

    double film;
    TestFolder folder;
    SettingsStore settings{folder / "velisto.conf"};
    ManualClock clock;
    FakeMicrophones microphones;
    Recorder recorder{settings, clock, microphones};
};

double percentile(std::vector<double> values, double share)
{
    std::ranges::sort(values);
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

const Benchmark lateStart("recording-memory", [] {
    const auto resident = [] { return megabytes(QCoreApplication::applicationPid(), "VmRSS"); };
    HandTicked rig(30 * 60);
    const double before = resident();
    rig.recordOneMinute();
    // The bench records a minute in a moment; in real time the take's file keeps up with it, and so it does here.
    rig.recorder.finishWrites();
    // One minute of sound is 11 MB; the silence before it would be 330 MB.
    reportAtMost("memory of a one-minute take that starts at 30:00", resident() - before, 16, "MB");
});

const Benchmark longTake("recording-tick", [] {
    HandTicked rig(0);
    const std::vector<double> first = rig.recordOneMinute();
    std::vector<double> last;
    double slowest = 0;
    for (int minute = 2; minute <= 30; ++minute) {
        last = rig.recordOneMinute();
        slowest = std::max(slowest, std::ranges::max(last));
    }
    reportAtMost("tick in the first minute, 99th percentile", percentile(first, 0.99), 0.2, "ms");
    reportAtMost("tick in the thirtieth minute, 99th percentile", percentile(last, 0.99), 0.2, "ms");
    report("tick in the thirtieth minute, median", median(last), "ms");
    report("thirtieth minute against the first, median", median(last) / median(first), "x");
    report("slowest tick of all", slowest, "ms");
    report("stopping, on the main thread", millisecondsFor([&] { rig.recorder.stop(); }), "ms");
    report("writing the take, in the background", millisecondsFor([&] { rig.recorder.finishWrites(); }), "ms");
});

} // namespace
} // namespace velisto::bench
