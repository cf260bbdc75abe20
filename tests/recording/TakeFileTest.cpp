#include "recording/TakeFile.h"

#include "recording/AudioFiles.h"
#include "support/Sound.h"
#include "support/Support.h"

namespace velisto {
namespace {

using testing::FloatNear;
using testing::Pointwise;

constexpr double rate = sound::defaultRate;

/// A voice behind a noise gate: digital silence between the words.
sound::Samples gatedVoice(qint64 frames)
{
    sound::Samples samples = sound::tone(static_cast<double>(frames) / rate + 1);
    samples.resize(frames);
    std::fill(samples.begin() + frames / 3, samples.begin() + frames / 2, 0.0F);
    return samples;
}

QString saved(const TestFolder& folder, const sound::Samples& samples, const QList<SampleSpan>& recorded)
{
    const Take take{SampleTape(samples), rate, 0, {}, recorded};
    const TakeFile::Outcome outcome =
        TakeFile::save(OwnFolders{}, take, "Take 2026-03-14 09-05-07", folder.path(), folder.path());
    EXPECT_EQ(outcome.failure, "");
    return outcome.file;
}

TEST(TakeFile, KeepsWhatWasRecordedAfterTheSoundWhereOtherProgramsPassOverIt)
{
    for (const qint64 frames : {48000, 48001}) { // The sound of an odd number of 24-bit samples ends on an odd byte.
        const TestFolder folder;
        const sound::Samples samples = gatedVoice(frames);
        const QList<SampleSpan> recorded{{2400, 20000}, {30000, frames}};
        const QString take = saved(folder, samples, recorded);

        EXPECT_EQ(TakeFile::recordedSpans(take, frames), recorded);
        EXPECT_THAT(sound::read(take), Pointwise(FloatNear(1e-7F), samples));
        EXPECT_EQ(runTool("ffprobe", {"-v", "error", "-show_entries",
                                      "stream=codec_name,sample_rate,channels,duration_ts", "-of", "csv=p=0", take})
                      .trimmed(),
                  "pcm_s24le,48000,1," + QByteArray::number(frames));
        EXPECT_EQ(runTool("soxi", {"-s", take}).trimmed().toLongLong(), frames);
        EXPECT_EQ(runTool("ffmpeg", {"-v", "error", "-i", take, "-f", "s24le", "-"}).size(), frames * 3);

        // Header and sound are those of a plain file; only the size of the whole has grown.
        ASSERT_TRUE(succeeded(AudioFiles::writeWAV(OwnFolders{}, samples, rate, folder / "plain.wav")));
        const QByteArray plain = contentsOf(folder / "plain.wav");
        EXPECT_EQ(contentsOf(take).sliced(8, plain.size() - 8), plain.sliced(8));
    }
}

TEST(TakeFile, ATakeWithoutAnUnderstoodRecordHasNone)
{
    const TestFolder folder;
    const sound::Samples samples = gatedVoice(4800);
    ASSERT_TRUE(succeeded(AudioFiles::writeWAV(OwnFolders{}, samples, rate, folder / "Take alt.wav")));
    EXPECT_EQ(TakeFile::recordedSpans(folder / "Take alt.wav", 4800), std::nullopt);
    EXPECT_EQ(TakeFile::recordedSpans(folder / "fehlt.wav", 4800), std::nullopt);

    const QByteArray intact = contentsOf(saved(folder, samples, {{100, 200}, {300, 4800}}));
    ASSERT_EQ(TakeFile::recordedSpans(folder.write("Take heil.wav", intact), 4800),
              (QList<SampleSpan>{{100, 200}, {300, 4800}}));
    const std::pair<QByteArray, QByteArray> damages[] = {
        {"aufgenommen", "aufgenomXen"}, // another key
        {"[300,", "[150,"},             // overlapping spans
        {"[300,", "[3.5,"},             // no whole number
        {"[100,", "[-10,"},             // before the start
        {"[300,4800]", "[300,9600]"},   // beyond the end
        {"[300,4800]", "[300,4800}"},   // no JSON
    };
    for (const auto& [from, to] : damages) {
        QByteArray damaged = intact;
        ASSERT_TRUE(damaged.contains(from)) << from.toStdString();
        EXPECT_EQ(TakeFile::recordedSpans(folder.write("Take x.wav", damaged.replace(from, to)), 4800), std::nullopt)
            << to.toStdString();
    }
    EXPECT_EQ(TakeFile::recordedSpans(folder.write("Take x.wav", intact.chopped(3)), 4800), std::nullopt);
}

} // namespace
} // namespace velisto
