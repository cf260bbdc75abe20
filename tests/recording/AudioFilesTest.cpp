/*
 * Tests the naming, writing and reading of sound files on real files in a temporary folder.
 * Samples go out through AudioFiles::writeWAV() or a WavWriter, which makes the file appear under
 * its name only on commit, and come back through a reader. ffprobe gives an independent opinion on
 * the format. Failures are compared by the message that the user would read.
 */
#include "recording/AudioFiles.h"

#include "platform/audio/SoundFile.h"
#include "support/Sound.h"
#include "support/Support.h"

#include <sys/stat.h>

namespace velisto {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;

TEST(AudioFiles, NamesTakesAndSections)
{
    // The 900 ms are cut off, not rounded up to 08.
    EXPECT_EQ(AudioFiles::takeName(QDateTime({2026, 3, 14}, {9, 5, 7, 900})), "Take 2026-03-14 09-05-07");
    EXPECT_EQ(AudioFiles::fileName("Szene 1/2:a\\b\nc\rd\te", "Ersatz"), "Szene 1-2-a-b-c-d-e");
    EXPECT_EQ(AudioFiles::fileName("  Intro  ", "Ersatz"), "Intro");
    // A lone separator becomes a dash and counts as a name. The substitute is used when nothing is
    // left after trimming.
    EXPECT_EQ(AudioFiles::fileName("/", "Ersatz"), "-");
    EXPECT_EQ(AudioFiles::fileName("   ", "Ersatz"), "Ersatz");
}

TEST(AudioFiles, WritesWhatOtherProgramsReadAsMono24Bit)
{
    const TestFolder folder;
    // An empty file, a single sample, and one sample more than 65,536.
    for (const size_t count : {0, 1, 65537}) {
        sound::Samples samples = sound::tone(2);
        samples.resize(count);
        ASSERT_TRUE(succeeded(AudioFiles::writeWAV(OwnFolders{}, samples, 44100, folder / "a.wav")));
        const QByteArray format =
            runTool("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name,sample_rate,channels", "-of",
                                "csv=p=0", folder / "a.wav"});
        EXPECT_EQ(format.trimmed(), "pcm_s24le,44100,1");
        // A step of 24-bit sound is about 1.2e-7, so rounding to the nearest is off by at most
        // 6e-8. Cutting off could miss this tolerance.
        EXPECT_THAT(sound::read(folder / "a.wav"), Pointwise(FloatNear(1e-7F), samples));
    }
    EXPECT_THAT(folder.entries(), ElementsAre("a.wav"));
}

TEST(AudioFiles, ClipsInsteadOfWrappingAround)
{
    const TestFolder folder;
    const sound::Samples wild{1, -1, 7, -7, NAN, INFINITY};
    // In 24 bits the highest value is one step below 1, which the tolerance of 2e-7 allows for.
    // NaN becomes silence and infinity full level.
    EXPECT_THAT(sound::read(sound::write(folder / "a.wav", wild)),
                Pointwise(FloatNear(2e-7F), sound::Samples{1, -1, 1, -1, 0, 1}));
}

TEST(WavWriter, LeavesNothingBehindUnlessCommitted)
{
    const TestFolder folder;
    // Nine hours are 1,555,200,000 samples. At three bytes each they need 4,665,600,000 bytes,
    // more than the 32-bit sizes in a WAV file can state.
    EXPECT_EQ(errorOf(WavWriter::create(OwnFolders{}, folder / "a.wav", {48000}, 48000LL * 3600 * 9)),
              "Der Ton ist zu lang für eine WAV-Datei.");
    EXPECT_EQ(errorOf(WavWriter::create(OwnFolders{}, folder / "fehlt/a.wav", {48000})),
              systemError(ENOENT).description);
    {
        // The inner block ends the writer's life without a commit, and its destructor has to
        // remove whatever was written so far.
        Result<WavWriter> writer = WavWriter::create(OwnFolders{}, folder / "a.wav", {48000});
        ASSERT_TRUE(succeeded(writer->append(sound::tone(1))));
        EXPECT_FALSE(QFile::exists(folder / "a.wav"));
    }
    EXPECT_THAT(folder.entries(), IsEmpty());
}

TEST(SoundFileReader, ReadsAnySpanOfTheFirstChannel)
{
    const TestFolder folder;
    Result<WavWriter> writer =
        WavWriter::create(OwnFolders{}, folder / "a.wav", {8000, 2, SoundFileFormat::Encoding::pcm16});
    // Six interleaved samples make three frames. The second channel is -1 throughout, so it would
    // stand out if it were read. The other values are exact in 16 bits and can be compared without
    // a tolerance.
    ASSERT_TRUE(succeeded(writer->append(sound::Samples{0.125, -1, 0.25, -1, 0.5, -1})));
    ASSERT_TRUE(succeeded(writer->commit()));

    Result<SoundFileReader> file = SoundFileReader::open(folder / "a.wav");
    ASSERT_TRUE(succeeded(file));
    EXPECT_EQ(file->frames(), 3);
    const auto span = [&](qint64 first) {
        // Filled with 9, so zeros outside the file must really be written. From frame 1, two
        // frames exist and the third place becomes 0.
        sound::Samples samples(3, 9);
        EXPECT_TRUE(succeeded(file->read(first, samples)));
        return samples;
    };
    EXPECT_THAT(span(1), ElementsAre(0.25, 0.5, 0));
    EXPECT_THAT(span(-1), ElementsAre(0, 0.125, 0.25));
    // At the ends of the range, adding or subtracting a length could overflow. The answer must
    // still be plain silence.
    EXPECT_THAT(span(std::numeric_limits<qint64>::max()), ElementsAre(0, 0, 0));
    EXPECT_THAT(span(std::numeric_limits<qint64>::min()), ElementsAre(0, 0, 0));
}

TEST(SoundFileReader, RefusesWhatIsNoSoundFile)
{
    const TestFolder folder;
    // Opening a pipe for reading normally blocks until someone writes to it, so a reader that
    // simply opened it would hang here instead of failing.
    ASSERT_EQ(::mkfifo(qPrintable(folder / "pipe.wav"), 0600), 0);
    for (const QString& path :
         {folder.write("text.wav", "kein Ton"), folder.write("leer.wav", ""), folder / "pipe.wav"})
        EXPECT_EQ(errorOf(SoundFileReader::open(path)), "Die Datei ist keine lesbare Tondatei.");
    EXPECT_EQ(errorOf(SoundFileReader::open(folder / "fehlt.wav")), systemError(ENOENT).description);
}

} // namespace
} // namespace velisto
