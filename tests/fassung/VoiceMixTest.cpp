/*
 * Checks the sound that Fassung::mix writes from a list of pieces by reading the finished WAV
 * back. Each piece names a file, the film time at which that file begins, and the stretch of film
 * it fills. Constant levels make the fades countable, while tones show that samples keep their
 * value and their place. The last test makes the mix fail and looks at what is left in the folder.
 */
#include "fassung/VoiceMix.h"

#include "support/Sound.h"
#include "support/Support.h"

namespace velisto {
namespace {

class VoiceMix : public testing::Test {
protected:
    QString constant(const QString& name, float value, double seconds) const
    {
        // Rounds to the nearest sample, since a product just below a whole number would otherwise
        // lose one.
        return sound::write(folder / name, sound::Samples(std::lround(seconds * sound::defaultRate), value));
    }

    void mix(const QList<VoicePiece>& pieces, double length)
    {
        ASSERT_TRUE(succeeded(Fassung::mix(pieces, length, OwnFolders{}, folder / "mix.wav")));
        voice = sound::read(folder / "mix.wav");
    }

    float at(double time) const { return voice.at(std::lround(time * sound::defaultRate)); }

    TestFolder folder;
    sound::Samples voice;
};

TEST_F(VoiceMix, CrossfadesAroundACut)
{
    mix({{constant("a.wav", 0.5F, 10), 0, 0, 5.5}, {constant("b.wav", -0.25F, 10), 0, 5.5, 9}}, 12);
    EXPECT_EQ(voice.size(), 12 * 48000U);
    // The fade is linear, 20 ms wide and centred on the cut. At 5.495 s a quarter of it is done:
    // 0.75 * 0.5 - 0.25 * 0.25 = 0.3125. Towards silence at 9 s it runs the same way, but the
    // start of the film has no fade, and from 9.01 s to 12 s nothing sounds.
    const std::pair<double, float> expected[] = {{0, 0.5},      {5.49, 0.5},   {5.495, 0.3125}, {5.5, 0.125},
                                                 {5.51, -0.25}, {8.99, -0.25}, {9, -0.125},     {9.01, 0}};
    for (const auto& [time, value] : expected)
        EXPECT_NEAR(at(time), value, 1e-6) << time;
}

TEST_F(VoiceMix, ReproducesATakeSampleForSample)
{
    const QString file = sound::write(folder / "a.wav", sound::tone(3));
    // With a length of 0 the end of the last piece decides: 4 s, of which the take fills 3 and
    // silence the rest.
    mix({{file, 0, 0, 4}}, 0);
    EXPECT_TRUE(voice == sound::joined({sound::read(file), sound::silence(1)}));
}

TEST_F(VoiceMix, LaysAFileOfAnotherRateAtItsFilmTime)
{
    const QString other = sound::write(folder / "b.wav", sound::tone(4, 200, 0.5F, 44100), 44100);
    // The file begins at film time 2, although its piece opens at 1, so its 4 s sound from 2 to 6
    // and the piece is silent on either side.
    mix({{constant("a.wav", 0, 1), 0, 0, 1}, {other, 2, 1, 7}}, 0);
    EXPECT_EQ(sound::peak(sound::between(voice, 0, 2)), 0);
    const sound::Samples tone = sound::tone(4, 200);
    // Resampling from 44,100 to 48,000 Hz cannot be exact, hence the tolerance; the last 10 ms of
    // the take are left out.
    EXPECT_TRUE(std::ranges::equal(sound::between(voice, 2, 5.99), sound::between(tone, 0, 3.99),
                                   [](float mixed, float exact) { return std::abs(mixed - exact) < 1e-4; }));
    EXPECT_EQ(sound::peak(sound::between(voice, 6.001, 7)), 0);
}

TEST_F(VoiceMix, WritesNothingWhenItCannotFinish)
{
    const VoicePiece piece{constant("a.wav", 0.5F, 1), 0, 0, 1};
    const QString target = folder / "mix.wav";
    // At 48,000 frames of 3 bytes, 600,000 s come to 86.4 GB, while the size fields of a WAV file
    // have 32 bits. The frames of 1e300 s would not even fit a 64-bit integer.
    for (const double length : {600'000.0, 1e300})
        EXPECT_EQ(errorOf(Fassung::mix({piece}, length, OwnFolders{}, target)),
                  "Der Ton ist zu lang für eine WAV-Datei.");
    // The first piece is good and the second one missing, so the failure comes from a list that is
    // partly usable; still neither the target nor a temporary file may remain.
    EXPECT_EQ(errorOf(Fassung::mix({piece, {folder / "fort.wav", 0, 1, 2}}, 0, OwnFolders{}, target)),
              "„fort.wav“: Die Datei oder der Ordner existiert nicht.");
    EXPECT_THAT(folder.entries(), testing::ElementsAre("a.wav"));
}

} // namespace
} // namespace velisto
