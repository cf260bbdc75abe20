/*
 * Drives VoiceMonitor the way a running film does, with one update per tick, and watches its
 * player. A manual clock moves the sound on, so positions can be compared exactly, whereas the
 * start has to be waited for. The tests cover keeping step with the film, an output that is heard
 * late, and a voice file that changes or vanishes during playback.
 */
#include "fassung/VoiceMonitor.h"

#include "platform/audio/SilentSpeaker.h"
#include "support/Sound.h"
#include "support/Support.h"

#include <QFile>

namespace velisto {
namespace {

class VoiceMonitorTest : public testing::Test {
protected:
    void tick(double time) { monitor.update(file, time, true, true); }

    bool startsAt(double time)
    {
        // The player need not be running after the first tick, so the tick is repeated. The time
        // can be compared exactly because the clock stands still meanwhile.
        return waitUntil([&] {
            tick(time);
            return player.isPlaying() && player.time() == time;
        });
    }

    TestFolder folder;
    QString file = sound::write(folder / "Fassung.wav", sound::tone(5));
    ManualClock clock;
    SilentSpeaker speaker{clock};
    // The order of these members matters: the speaker refers to the clock, the monitor to the
    // speaker, and player to the monitor's own.
    VoiceMonitor monitor{speaker};
    const Player& player = monitor.player();
};

TEST_F(VoiceMonitorTest, FollowsTheFilmWhileItPlaysInsideTheVoice)
{
    ASSERT_TRUE(startsAt(1));
    clock.advance(1);
    // Being 0.1 s off is tolerated and the sound runs on at 2; at 0.2 s, below, it jumps to the
    // film's time.
    tick(2.1);
    EXPECT_EQ(player.time(), 2);
    tick(2.2);
    EXPECT_EQ(player.time(), 2.2);

    // The voice lasts 5 s, so 5.0 is already outside it. The other cases are a film time that is
    // not a number, a paused film and an inactive monitor.
    for (const auto& [time, playing, active] :
         {std::tuple{5.0, true, true}, {std::nan(""), true, true}, {1, false, true}, {1, true, false}}) {
        monitor.update(file, time, playing, active);
        EXPECT_FALSE(player.isPlaying());
        // Shows that the stop was not final, and has the voice playing again so that the next case
        // has something to stop.
        EXPECT_TRUE(startsAt(3));
    }
}

/// Its sound is heard a quarter of a second after it begins, like that of wireless headphones.
struct SlowSpeaker : Speaker {
    struct Stream : SpeakerStream {
        explicit Stream(Speaker& speaker)
            : prompt(speaker.open())
        {}
        void write(std::span<const float> samples, const std::stop_token& stop) override
        {
            prompt->write(samples, stop);
        }
        // Until the first quarter of a second has passed nothing is heard, so the value is held at
        // 0 instead of going negative.
        double heard() const override { return std::max(prompt->heard() - 0.25, 0.0); }

        const std::unique_ptr<SpeakerStream> prompt;
    };

    std::unique_ptr<SpeakerStream> open() override
    {
        // Every jump needs a new stream, so this counts the start and the jumps.
        ++starts;
        return std::make_unique<Stream>(silent);
    }

    ManualClock clock;
    SilentSpeaker silent{clock};
    int starts = 0;
};

TEST_F(VoiceMonitorTest, ComesIntoStepOnASlowOutputWithOneJump)
{
    SlowSpeaker slow;
    VoiceMonitor late(slow);
    double time = 1;
    ASSERT_TRUE(waitUntil([&] {
        late.update(file, time, true, true);
        return late.player().isPlaying();
    }));
    // The film and the clock advance together in steps of 20 ms, so a remaining offset stems from
    // the output alone.
    while (time < 4) {
        slow.clock.advance(0.02);
        late.update(file, time += 0.02, true, true);
    }
    EXPECT_NEAR(late.player().time(), time, 0.001);
    // The first start is heard 0.25 s late, which is more than is tolerated. The one jump has to
    // allow for that delay; aimed at the film's present time, it would be just as late and call
    // for another.
    EXPECT_EQ(slow.starts, 2);
}

TEST_F(VoiceMonitorTest, TakesUpARewrittenOrRemovedFileAfterThePause)
{
    ASSERT_TRUE(startsAt(1));
    QFile rewritten(sound::write(file, sound::tone(8)));
    ASSERT_TRUE(rewritten.open(QFile::ReadOnly));
    // Moves the file's time clearly past that of the first writing, so the new version can be told
    // from the old.
    rewritten.setFileTime(QDateTime::currentDateTime().addSecs(5), QFile::FileModificationTime);
    tick(1);
    // A voice that is playing keeps the sound it was opened with, here 5 s, even though the file
    // now holds 8.
    EXPECT_EQ(player.duration(), 5);

    monitor.stop();
    // Only the rewritten file reaches 7 s, so a start there proves that it was read anew.
    EXPECT_TRUE(startsAt(7));

    monitor.stop();
    rewritten.remove();
    tick(1);
    EXPECT_FALSE(player.isPlaying());
}

} // namespace
} // namespace velisto
