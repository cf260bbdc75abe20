#include "bench/Bench.h"

#include "prompter/lektorat/LektoratView.h"
#include "support/LektoratFixture.h"
#include "support/Views.h"
#include "widgets/LazyList.h"

#include <QScrollBar>

#include <algorithm>

namespace velisto::bench {
namespace {

constexpr int sectionCount = 200;
constexpr double frameMilliseconds = 1000.0 / 60;
/// About half a frame, so that the rest of the program and the compositor have the other half.
constexpr double longStepMilliseconds = 8;
constexpr int busyCores = 8;

/// What 95 of 100 frames stay below while the list moves from top to bottom by `step` points a frame.
double slowFrame(LektoratView& view, int step)
{
    QScrollBar& bar = *named<LazyList>(view, "Abschnitte").verticalScrollBar();
    bar.setValue(0);
    std::vector<double> frames;
    while (bar.value() < bar.maximum()) {
        frames.push_back(millisecondsFor([&] {
            bar.setValue(bar.value() + step);
            settle();
        }));
    }
    std::ranges::sort(frames);
    return frames.at(frames.size() * 95 / 100);
}

const Benchmark lektorat("lektorat", [] {
    LektoratRig rig(numberedScript(sectionCount));
    LektoratView view(rig.model);
    showView(view, {1200, 800});

    const double run = medianMilliseconds(5, [&] {
        rig.model.closeLektorat();
        rig.runLektorat();
    });
    reportAtMost("a run over 200 sections, with the panel open", run, 1000, "ms");

    rig.model.editLektorat([](LektoratSession& session) {
        for (qsizetype i = 0; i < sectionCount; i += 5)
            session.reject(session.items[i].input.id);
        session.acceptAll();
    });
    reportAtMost("a frame of scrolling 40 points, 95th percentile", slowFrame(view, 40), frameMilliseconds, "ms");
    reportAtMost("a frame of scrolling 300 points, 95th percentile", slowFrame(view, 300), longStepMilliseconds, "ms");
    {
        const BusyCores busy(busyCores);
        reportAtMost("the same, while " + QString::number(busyCores) + " processes keep cores busy",
                     slowFrame(view, 300), longStepMilliseconds, "ms");
    }

    rig.server.on("/api/chat", LoopbackServer::Reply::hang());
    const qsizetype asked = rig.server.requests("/api/chat").size();
    rig.model.closeLektorat();
    rig.model.startLektorat();
    if (!waitUntil([&] { return rig.server.requests("/api/chat").size() > asked; }))
        return;
    // Runs never overlap, so the next one asks only when the hanging request has ended.
    const double cancelling = millisecondsFor([&] {
        rig.model.closeLektorat();
        rig.model.startLektorat();
        std::ignore = waitUntil([&] { return rig.server.requests("/api/chat").size() > asked + 1; });
    });
    reportAtMost("cancelling a request that hangs", cancelling, 1000, "ms");
});

} // namespace
} // namespace velisto::bench
