/*
 * Checks how a Job treats runs that are replaced, queued or outlived. Each test starts tasks that
 * take a stop token and hand results to a callback, then looks at what the callback collected.
 */
#include "base/Job.h"

#include "support/Support.h"

#include <latch>

namespace velisto {

using testing::ElementsAre;

TEST(Job, OnlyTheNewestRunIsHeardOf)
{
    Job job;
    QStringList heard;
    const auto note = [&](const QString& text) { heard.append(text); };
    std::latch started(1);

    job.start(
        [&, report = job.relay(note)](const std::stop_token& stop) {
            started.count_down();
            sleepFor(1h, stop);
            report(QString("old progress"));
            return QString("old");
        },
        note);
    // The first run must be under way before the second replaces it; otherwise the old task might
    // not have begun, and the test would show nothing about its late report.
    started.wait();
    job.start(
        [report = job.relay(note)](const std::stop_token&) {
            report(QString("new progress"));
            return QString("new");
        },
        note);

    ASSERT_TRUE(waitUntil([&] { return !job.isRunning(); }));
    EXPECT_THAT(heard, ElementsAre("new progress", "new"));
}

TEST(Job, FinishHandsOverEveryQueuedResultInOrderAndOnce)
{
    Job job(Job::Policy::queued);
    QList<int> results;
    for (int i = 0; i < 3; ++i)
        job.start([i](const std::stop_token&) { return std::make_unique<int>(i); },
                  [&](std::unique_ptr<int> result) { results.append(*result); });

    job.finish();
    EXPECT_THAT(results, ElementsAre(0, 1, 2));
    // A second delivery that is still waiting would arrive here and push the count above 3.
    settle();
    EXPECT_EQ(results.size(), 3);
}

TEST(Job, NoResultArrivesAfterItsOwnerIsGone)
{
    bool heard = false;
    {
        std::latch started(1);
        Job job;
        job.start(
            [&](const std::stop_token& stop) {
                started.count_down();
                return sleepFor(1h, stop);
            },
            [&](bool) { heard = true; });
        started.wait();
    }
    settle();
    EXPECT_FALSE(heard);
}

} // namespace velisto
