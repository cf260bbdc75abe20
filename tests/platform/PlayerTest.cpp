/*
 * Plays films and plain sounds through Player, which keeps time by its speaker. The fixture uses a
 * silent speaker on a clock that moves only when a test advances it, so times can be checked
 * exactly; the last two tests use a PulseSpeaker in real time. Pictures and the end of loading
 * come later than the command that caused them and are awaited.
 */
#include "platform/media/Player.h"

#include "platform/audio/PulseSpeaker.h"
#include "support/Services.h"
#include "support/TestMedia.h"

#include <QSignalSpy>

namespace velisto {
namespace {

class PlayerTest : public testing::Test {
protected:
    void load(const QString& path)
    {
        player.load(path);
        // A failed ASSERT leaves only this helper, so the calling test runs on after it.
        ASSERT_TRUE(waitUntil([&] { return player.duration() > 0; }));
    }

    bool shows(int number)
    {
        return waitUntil([&] { return media::frameNumberOf(player.picture()) == number; });
    }

    TestFolder folder;
    // The speaker refers to the clock and the player to the speaker, so this order of declaration
    // also makes them go away in the right order.
    ManualClock clock;
    SilentSpeaker speaker{clock};
    Player player{speaker};
    QObject viewer;
};

TEST_F(PlayerTest, ShowsThePictureOfItsTimeAndHoldsTheLastOne)
{
    player.watch(&viewer, {640, 640});
    load(media::writeFilm(folder / "film.mp4", {.seconds = 4}));
    ASSERT_TRUE(shows(0));
    EXPECT_EQ(player.picture().size(), QSize(640, 360));

    // Of several seeks in a row the last one wins: time() is 1 at once, and the picture to come is
    // frame 1 x 30 = 30.
    for (const double time : {3.5, 0.2, 2.0, 1.0})
        player.seek(time);
    EXPECT_EQ(player.time(), 1);
    EXPECT_TRUE(shows(30));

    player.play();
    // 1.51 s x 30 = 45.3, which is frame 45. The extra hundredth keeps the time clear of the
    // border between two frames at 1.5 s.
    clock.advance(0.51);
    EXPECT_NEAR(player.time(), 1.51, 1e-9);
    EXPECT_TRUE(shows(45));

    player.pause();
    clock.advance(1);
    EXPECT_NEAR(player.time(), 1.51, 1e-9);
    // Watching again with the same viewer replaces its size, and the new picture has to come even
    // though the player is paused.
    player.watch(&viewer, {160, 160});
    EXPECT_TRUE(waitUntil([&] { return player.picture().width() == 160; }));
    EXPECT_TRUE(shows(45));

    const QSignalSpy finished(&player, &Player::finished);
    player.play();
    // Far past the four seconds of the film: the time stops at the duration, and the last of 120
    // frames, number 119, stays.
    clock.advance(60);
    ASSERT_TRUE(waitUntil([&] { return !player.isPlaying(); }));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(player.time(), player.duration());
    EXPECT_TRUE(shows(119));
}

TEST_F(PlayerTest, CommandsWaitForTheFileAndOnlyTheNewestLoadCounts)
{
    player.watch(&viewer, {320, 180});
    // The second load overtakes this one, whose callback must then not be called at all.
    player.load(media::writeFilm(folder / "old.mp4"), [](const auto&) { ADD_FAILURE(); });
    player.load(media::writeFilm(folder / "new.mp4", {.seconds = 3}));
    // Both commands come before the file is loaded and take effect afterwards. The clock stands
    // still, so the picture stays at 2.5 x 30 = 75.
    player.seek(2.5);
    player.play();
    EXPECT_TRUE(shows(75));
    EXPECT_TRUE(player.isPlaying());

    QString error;
    player.load(folder.write("broken.mp4", "?"), [&](const Result<MediaInfo>& info) { error = errorOf(info); });
    // The wish to play is dropped when loading fails, and the picture of the previous film goes
    // with it.
    player.play();
    ASSERT_TRUE(waitUntil([&] { return !error.isEmpty(); }));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.picture().isNull());
}

TEST_F(PlayerTest, AnotherCompositionGoesOnAtTheSameTime)
{
    player.watch(&viewer, {320, 180});
    load(media::writeFilm(folder / "film.mp4"));
    player.play();
    clock.advance(1);
    ASSERT_TRUE(shows(30));

    // Loading while playing keeps both the time and the playing: 1 s before and 2 s after make 3.
    // This composition has sound only, so no frame number is found any more.
    player.load(clipComposition(sound::tone(5), 48000).value());
    clock.advance(2);
    EXPECT_NEAR(player.time(), 3, 1e-9);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(shows(-1));
}

/// Records what the sound server's speaker plays.
class Eavesdropper {
public:
    Eavesdropper()
    {
        m_recorder.launch("parec", {"-d", "speaker.monitor", "--format=float32le", "--rate=48000", "--channels=1",
                                    "--latency-msec=10"});
        // Recording takes a moment to begin. Waiting for the first samples ensures that nothing
        // played afterwards is missed.
        EXPECT_TRUE(waitUntil([&] { return !heard().empty(); }));
    }

    // Returns all that was recorded so far. The span points into m_bytes, which the next call may
    // move, so it must not be kept. Of 10 bytes only two whole floats count; the rest waits for
    // more output.
    std::span<const float> heard()
    {
        m_bytes += m_recorder.readAllStandardOutput();
        return {reinterpret_cast<const float*>(m_bytes.constData()),
                static_cast<size_t>(m_bytes.size()) / sizeof(float)};
    }

private:
    Service m_recorder;
    QByteArray m_bytes;
};

TEST(PlayerOnASoundServer, SoundsFromWhereItWasSentUnlessMuted)
{
    const PrivateSoundServer server;
    Eavesdropper ear;
    PulseSpeaker speaker;
    Player player(speaker);
    const auto playFrom = [&](double time) {
        player.seek(time);
        player.play();
        EXPECT_LT(player.time(), time + 0.005);
        EXPECT_TRUE(waitUntil([&] { return !player.isPlaying(); }));
    };

    player.load(clipComposition(sound::tone(0.4, 440, 0.9F), 48000).value());
    // If muting failed, this louder tone would add 0.4 x 0.405 / 0.125, about 1.3 seconds, to the
    // sum below and break its upper limit.
    player.setMuted(true);
    playFrom(0);

    const auto part = [](double hertz) { return sound::tone(0.5, hertz, 0.5F, 44100); };
    // Half a second of 500 Hz, then half a second of 1000 Hz. Starting at 0.5 must leave the lower
    // tone unheard.
    player.load(clipComposition(sound::joined({part(500), part(1000)}), 44100).value());
    player.setMuted(false);
    playFrom(0.5);

    // The energy of half a second of the tone, however the machine's load may have torn it.
    const auto secondsOfTone = [&] {
        const auto samples = ear.heard();
        // A sine of amplitude 0.5 has a mean square of 0.125, so half a second of it gives 0.5
        // here. Silence adds nothing, which is why gaps and the time before the tone do not
        // matter.
        return std::pow(sound::rms(samples), 2) * static_cast<double>(samples.size()) / 48000 / 0.125;
    };
    EXPECT_TRUE(waitUntil([&] { return secondsOfTone() > 0.49; }));
    EXPECT_LT(secondsOfTone(), 0.51);
    EXPECT_LT(sound::amplitudeAt(ear.heard(), 500), 0.01);
}

TEST(PlayerOnASoundServer, KeepsTimeWithoutAServerAndFindsANewOne)
{
    PulseSpeaker speaker;
    Player player(speaker);
    player.load(clipComposition(sound::tone(100), 48000).value());
    // Real time has to go on by 0.4 s and must not fall behind the starting point, whether or not
    // a server is there.
    const auto playsOn = [&] {
        const double start = player.time();
        player.play();
        return waitUntil([&] {
            EXPECT_GE(player.time(), start);
            return player.time() > start + 0.4;
        });
    };
    EXPECT_TRUE(playsOn());

    // Two rounds, so that a server is also found after an earlier one was lost in the middle of
    // playing.
    for (int round = 0; round < 2; ++round) {
        player.pause();
        PrivateSoundServer server;
        Eavesdropper ear;
        EXPECT_TRUE(playsOn());
        EXPECT_TRUE(waitUntil([&] { return sound::peak(ear.heard()) > 0.4; }));
        server.crash();
        EXPECT_TRUE(playsOn());
    }
}

} // namespace
} // namespace velisto
