/*
 * Checks RecordingCore with simulated sound and player ticks, and SampleTape against a plain
 * vector. Studio owns the clock: pass steps it by a millisecond, hands over sound every 10 ms and
 * a tick about every 16 ms, and gathers the takes that tick and finish return. Because a sample
 * carries its own film time, a test can compare the value at a position with the position itself.
 * Studio::finish has to come last, since it delivers the rest of the buffer and finishes the core.
 */
#include "recording/RecordingCore.h"

#include "support/Support.h"

#include <numeric>

namespace velisto {
namespace {

constexpr double rate = 1000;
constexpr int tickMilliseconds = 16;

/// A film and a microphone, stepped millisecond by millisecond. Each sample is the film time at which it was heard, or
/// −1 while the film stood, so a take shows by itself whether it is aligned.
class Studio {
public:
    // These 50 ms of pause come before any film sound, so the first played sample is heard at host
    // time 100.05.
    explicit Studio(bool freeMode, double film = 0)
        : m_core(rate, freeMode)
        , m_film(film)
    {
        pause(0.05);
    }

    Studio& play(double seconds) { return pass(seconds, true, true); }
    Studio& pause(double seconds) { return pass(seconds, false, false); }
    /// The player says that it plays, but its sound has not reached the speaker yet.
    Studio& spinUp(double seconds) { return pass(seconds, true, false); }

    Studio& seek(double film)
    {
        m_film = film;
        return *this;
    }

    Studio& rewind()
    {
        // The core is told of the rewind here; after a plain seek it has to find the jump by
        // itself.
        m_core.markRewind(now());
        return seek(0);
    }

    // Only the ticks wait, while pass goes on delivering sound every 10 ms. Called at 1050 ms, a
    // stall of 0.4 s puts the next tick at 1450 ms.
    Studio& stall(double seconds)
    {
        m_nextTick = m_milliseconds + static_cast<int>(seconds * 1000);
        return *this;
    }

    std::vector<Take> finish()
    {
        // Up to 9 ms of sound may still lie in the buffer, and the core needs it before it
        // finishes.
        deliver();
        keep(m_core.finish(now()));
        return m_takes;
    }

private:
    HostTime now() const { return HostTime(Seconds(100 + m_milliseconds / 1000.0)); }

    Studio& pass(double seconds, bool playing, bool moving)
    {
        for (long left = std::lround(seconds * 1000); left > 0; --left) {
            // The host time belongs to the first sample of the buffer, so it is taken only while
            // the buffer is empty.
            if (m_buffer.samples.empty())
                m_buffer.host = now();
            m_buffer.samples.push_back(moving ? static_cast<float>(m_film) : -1);
            m_film += moving ? 0.001 : 0;
            if (++m_milliseconds % 10 == 0)
                deliver();
            // Sound that falls due in the same millisecond has been delivered already. The next
            // tick counts from this one, so ticks missed in a stall are not made up.
            if (m_milliseconds >= m_nextTick) {
                keep(m_core.tick({now(), m_film, playing}));
                m_nextTick = m_milliseconds + tickMilliseconds;
            }
        }
        return *this;
    }

    // The exchange leaves an empty buffer, which makes pass stamp the next one with a new host
    // time.
    void deliver() { m_core.add(std::exchange(m_buffer, {})); }
    void keep(const std::vector<Take>& takes) { m_takes.insert(m_takes.end(), takes.begin(), takes.end()); }

    RecordingCore m_core;
    double m_film;
    int m_milliseconds = 0;
    int m_nextTick = 0;
    SampleRun m_buffer;
    std::vector<Take> m_takes;
};

float sampleAt(const Take& take, double seconds)
{
    float sample = 0;
    take.samples.read(std::lround(seconds * rate), {&sample, 1});
    return sample;
}

/// A jump is only seen at the next tick, and it takes one more to see the film move.
constexpr double twoTicks = 0.035;
constexpr double aSampleOrTwo = 0.0025;

/// Every sample between two film times lies at its film time.
void expectAligned(const Take& take, double from, double to, double origin = 0)
{
    // The origin is the film time of the take's first sample. In a free take that begins at 30,
    // film time 30.002 is read at 0.002, and the sample there must still say 30.002.
    for (long position = std::lround(from * rate); position < std::lround(to * rate); ++position) {
        const double film = static_cast<double>(position) / rate;
        ASSERT_NEAR(sampleAt(take, film - origin), film, aSampleOrTwo);
    }
}

/// Where the take says that it was recorded, in seconds of the take.
auto recordedBetween(std::initializer_list<std::pair<double, double>> spans)
{
    const auto inSeconds = [](qint64 position) { return static_cast<double>(position) / rate; };
    std::vector<testing::Matcher<SampleSpan>> matchers;
    for (const auto& [from, to] : spans) {
        matchers.push_back(testing::AllOf(
            testing::Field(&SampleSpan::from, testing::ResultOf(inSeconds, testing::DoubleNear(from, twoTicks))),
            testing::Field(&SampleSpan::to, testing::ResultOf(inSeconds, testing::DoubleNear(to, twoTicks)))));
    }
    return testing::Field(&Take::recorded, testing::ElementsAreArray(matchers));
}

TEST(RecordingCore, AReadingTakeBeginsAtZeroAndAFreeTakeAtItsFirstSample)
{
    // The take counts from film time zero, so the 30 s before the first sound belong to its
    // duration: 30 + 2 = 32.
    const auto reading = Studio(false, 30).play(2).finish();
    ASSERT_EQ(reading.size(), 1);
    EXPECT_NEAR(reading[0].firstAudio, 30, aSampleOrTwo);
    EXPECT_NEAR(reading[0].duration(), 32, aSampleOrTwo);
    EXPECT_NEAR(reading[0].startHost.time_since_epoch().count(), 100.05, aSampleOrTwo);
    EXPECT_EQ(sampleAt(reading[0], 29.9), 0);
    expectAligned(reading[0], 30.002, 31.998);

    EXPECT_THAT(reading[0], recordedBetween({{30, 32}}));

    const auto free = Studio(true, 30).play(2).finish();
    ASSERT_EQ(free.size(), 1);
    EXPECT_NEAR(free[0].duration(), 2, aSampleOrTwo);
    expectAligned(free[0], 30.002, 31.998, free[0].firstAudio);
    EXPECT_THAT(free[0], recordedBetween({{0, 2}}));

    EXPECT_TRUE(Studio(false).pause(1).finish().empty());
}

TEST(RecordingCore, NeitherPausesNorASlowPlayerShiftTheSound)
{
    Studio studio(false);
    // The rounds last 361 to 388 ms, so they begin at changing points between deliveries and
    // ticks. Each adds 0.2 s of film, and an error that grew from round to round would show in the
    // later ones.
    for (int round = 0; round < 10; ++round)
        studio.spinUp(0.06 + round * 0.003).play(0.2).pause(0.101);
    const auto takes = studio.spinUp(0.06).play(0.5).seek(5).spinUp(0.12).play(0.5).finish();
    ASSERT_EQ(takes.size(), 1);
    for (int round = 0; round < 10; ++round)
        expectAligned(takes[0], round * 0.2 + 0.003, round * 0.2 + 0.197);
    expectAligned(takes[0], 5.002, 5.498);
}

TEST(RecordingCore, WhereReadingResumesDecidesAboutTheTake)
{
    const auto resumedAt = [](double film) {
        return Studio(false).play(10).pause(0.2).seek(film).pause(0.2).play(0.2).finish();
    };

    const auto ahead = resumedAt(20);
    ASSERT_EQ(ahead.size(), 1);
    EXPECT_EQ(sampleAt(ahead[0], 15), 0);
    expectAligned(ahead[0], 20.002, 20.198);
    EXPECT_THAT(ahead[0], recordedBetween({{0, 10}, {20, 20.2}})); // What was skipped was not recorded.

    const auto slightlyBack = resumedAt(9.5);
    ASSERT_EQ(slightlyBack.size(), 1);
    // 9.5 + 0.2 = 9.7: the take ends where the new sound ends, and the old sound from 9.7 to 10 is
    // gone.
    EXPECT_NEAR(slightlyBack[0].duration(), 9.7, aSampleOrTwo);
    EXPECT_THAT(slightlyBack[0], recordedBetween({{0, 9.7}}));

    const auto farBack = resumedAt(5);
    ASSERT_EQ(farBack.size(), 2);
    EXPECT_NEAR(farBack[0].duration(), 10, aSampleOrTwo);
    EXPECT_NEAR(farBack[1].firstAudio, 5, aSampleOrTwo);
    EXPECT_THAT(farBack[1], recordedBetween({{5, 5.2}}));
}

TEST(RecordingCore, DriftIsIgnoredButAJumpIsFollowed)
{
    // The film is 0.2 s ahead after the seek, yet the sound runs on without a gap: 1 + 1 = 2, not
    // 2.2. The jump of 0.4 s below is followed and leaves silence at 1.2.
    const auto drifted = Studio(false).play(1).seek(1.2).play(1).finish();
    ASSERT_EQ(drifted.size(), 1);
    EXPECT_NEAR(drifted[0].duration(), 2, aSampleOrTwo);

    const auto jumped = Studio(false).play(1).seek(1.4).play(1).finish();
    ASSERT_EQ(jumped.size(), 1);
    EXPECT_EQ(sampleAt(jumped[0], 1.2), 0);
    expectAligned(jumped[0], 1.4 + twoTicks, 2.398);
}

TEST(RecordingCore, InTheFreeModeEveryPauseAndJumpEndsTheTake)
{
    const auto takes = Studio(true).play(1).pause(0.1).spinUp(0.06).play(1).seek(7).spinUp(0.1).play(1).finish();
    ASSERT_EQ(takes.size(), 3);
    EXPECT_NEAR(takes[1].firstAudio, 1, aSampleOrTwo);
    EXPECT_NEAR(takes[2].firstAudio, 7, aSampleOrTwo);
    for (const Take& take : takes)
        EXPECT_NEAR(take.duration(), 1, twoTicks);
}

TEST(RecordingCore, ARewindEndsTheTakeHoweverShortTheWayBack)
{
    // The way back is 0.5 s, which keeps a reading take whole after a plain seek from 10 to 9.5.
    // Here the mark alone ends it, with or without a pause.
    for (const double pause : {0.0, 0.3}) {
        const auto takes = Studio(false).play(0.5).rewind().pause(pause).play(1).finish();
        ASSERT_EQ(takes.size(), 2);
        EXPECT_NEAR(takes[0].duration(), 0.5, twoTicks);
        expectAligned(takes[1], twoTicks, 0.998);
    }
}

TEST(RecordingCore, AStalledMainThreadLosesNothingAtTheStartTheMiddleOrTheEnd)
{
    // The last stall outlasts the 0.39 s played after it, so no tick comes before finish, which
    // has to place that sound by itself.
    const auto takes = Studio(false).stall(0.4).play(1).stall(0.4).play(1).stall(0.4).play(0.39).finish();
    ASSERT_EQ(takes.size(), 1);
    expectAligned(takes[0], 0.002, 2.388);
}

TEST(RecordingCore, SurvivesFilmTimesThatNoFilmHas)
{
    for (const double film : {1e300, -5.0, std::numeric_limits<double>::quiet_NaN(), 1e12})
        EXPECT_LE(Studio(false).play(0.1).seek(film).play(0.1).finish().size(), 2);
}

TEST(SampleTape, BehavesLikeAnArrayAcrossBlocksAndGaps)
{
    // The ramp starts at 1, so a zero can only come from a gap.
    std::vector<float> ramp(1200000);
    std::iota(ramp.begin(), ramp.end(), 1.0F);
    SampleTape tape;
    std::vector<float> expected;
    // The sizes cut the tape and extend it in turn. After the second round it holds 1800000
    // samples, so 2000000 opens a gap of 200000 zeros, and 1900000 then cuts in the middle of that
    // gap.
    for (const qint64 size : {100, 600000, 2000000, 1900000, 524388, 0}) {
        tape.resize(size);
        tape.append(ramp);
        expected.resize(size);
        expected.insert(expected.end(), ramp.begin(), ramp.end());
        std::vector<float> held(tape.size());
        tape.read(0, held);
        ASSERT_TRUE(held == expected) << size;
    }
}

} // namespace
} // namespace velisto
