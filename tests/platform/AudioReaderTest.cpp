/*
 * Checks that samples read from a file do not depend on how the reader got there, and that levels
 * survive a change of channels. Sounds with known onsets and levels are encoded, read back and
 * measured.
 */
#include "platform/media/AudioReader.h"

#include "support/Support.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

TEST(AudioReader, ASeekGivesTheSameSamplesAsReadingOn)
{
    const TestFolder folder;
    // One second with a click at 0.5, then two seconds of tone, which gives onsets at 0.5 and 1.
    const sound::Samples original = sound::joined({sound::clicks(1, {0.5}), sound::tone(2, 997)});
    for (const QString name : {"a.wav", "a.flac", "a.mp3", "a.m4a", "a.ogg"}) {
        SCOPED_TRACE(name.toStdString());
        // The file has 44100 samples a second and is read at 48000, so a seek must also land
        // correctly in the resampled sound.
        const QString path = media::writeSound(folder / name, original, {"-ar", "44100", "-ac", "1"});
        const sound::Samples whole = readMono(path, 48000).value();
        EXPECT_NEAR(static_cast<double>(whole.size()), 3 * 48000, 48);
        EXPECT_THAT(sound::onsets(whole), ElementsAre(DoubleNear(0.5, 0.001), DoubleNear(1, 0.001)));

        const auto reader = AudioReader::open(path, {48000, 1}).value();
        // The positions run backwards, so each needs a real seek. The last span starts 100 samples
        // before the click at 24'000 and contains it.
        for (const qint64 position : {120'001, 60'013, 23'900}) {
            sound::Samples span(500);
            ASSERT_TRUE(succeeded(reader->read(position, span)));
            EXPECT_THAT(span, Pointwise(FloatNear(0.01F), sound::Samples(&whole[position], &whole[position + 500])));
        }
        // Filled with ones, so that silence past the end shows that read has overwritten the whole
        // span.
        sound::Samples beyond(500, 1);
        ASSERT_TRUE(succeeded(reader->read(48000 * 3600, beyond)));
        EXPECT_EQ(sound::peak(beyond), 0);
    }
}

TEST(AudioReader, KeepsTheLevelBetweenMonoAndStereo)
{
    const TestFolder folder;
    sound::Samples stereo(9600);
    ASSERT_TRUE(succeeded(AudioReader::open(sound::write(folder / "a.wav", sound::tone(1))).value()->read(0, stereo)));
    EXPECT_NEAR(sound::peak(stereo), 0.5, 0.001);

    const sound::Samples mono = readMono(media::writeFilm(folder / "a.mp4"), 16000).value();
    EXPECT_NEAR(sound::amplitudeAt(mono, 440, 16000), 0.25, 0.01);
    // A film made with 0 hertz has no sound track, which is an error and not silence.
    EXPECT_EQ(errorOf(readMono(media::writeFilm(folder / "b.mp4", {.hertz = 0}), 16000)), "Die Datei hat keinen Ton.");
}

} // namespace
} // namespace velisto
