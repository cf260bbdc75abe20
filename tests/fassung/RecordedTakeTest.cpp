/*
 * Checks how a recorded sound file is judged in windows of a tenth of a second. RecordedTake::scan
 * reads a file and marks the windows that hold sound (active) and those that hold speech;
 * speechRuns and coverage turn such marks into spans and shares of a section. Where a take was
 * saved with a record of its recorded spans, coverage uses it; plain files are judged by their
 * sound. Samples are synthesised, and two tests feed detectSpeech and coverage directly with
 * lists.
 */
#include "fassung/RecordedTake.h"

#include "base/Paths.h"
#include "recording/TakeFile.h"
#include "support/Sound.h"
#include "support/Support.h"

namespace velisto {
namespace {

using namespace testing;

TEST(RecordedTake, TellsSilenceFromRoomNoiseFromSpeech)
{
    const TestFolder folder;
    const auto noise = sound::tone(0.5, 100, 0.002F);
    // 1 + 0.5 + 0.3 + 0.5 + 0.15 = 2.45 s make 25 windows, the last one half filled. It counts as
    // a whole window, so the last speech run ends at 2.5, past the end of the file.
    const auto samples = sound::joined({sound::silence(1), noise, sound::tone(0.3), noise, sound::tone(0.15)});
    const Result<RecordedTake> take = RecordedTake::scan(sound::write(folder / "a.wav", samples));
    ASSERT_TRUE(succeeded(take));
    EXPECT_DOUBLE_EQ(take->duration, 2.45);
    EXPECT_EQ(take->active, QList<bool>(10, false) + QList<bool>(15, true));
    EXPECT_THAT(take->speechRuns(),
                ElementsAre(FieldsAre(DoubleEq(1.5), DoubleEq(1.8)), FieldsAre(DoubleEq(2.3), DoubleEq(2.5))));
}

TEST(RecordedTake, CoversWhatItsRecordSaysWasRecordedWhereItHoldsSoundAndWithoutOneWhereItHasSound)
{
    const TestFolder folder;
    // Behind a noise gate, with a word from 1 to 1.4 s that fades out, recorded from 0.5 to 1.5 s.
    const auto samples =
        sound::joined({sound::silence(1), sound::tone(0.3), sound::tone(0.1, 440, 0.01F), sound::silence(0.6)});
    // The record is in samples: 24000 to 72000 at 48000 per second are 0.5 to 1.5 s.
    const Take gated{SampleTape(samples), sound::defaultRate, 0.5, {}, {{24000, 72000}}};
    const QString recorded = TakeFile::save(OwnFolders{}, gated, "Take mit", folder.path(), folder.path()).file;
    const QString older = sound::write(folder / "Take ohne.wav", samples);

    const auto windows = [](int before, int set, int after) {
        return QList<bool>(before, false) + QList<bool>(set, true) + QList<bool>(after, false);
    };
    // The record changes neither list. The word fading out at 0.01 still counts as sound, hence
    // four active windows, but no longer as speech, hence three.
    for (const QString& file : {recorded, older}) {
        const Result<RecordedTake> take = RecordedTake::scan(file);
        ASSERT_TRUE(succeeded(take));
        EXPECT_EQ(take->active, windows(10, 4, 6)) << file;
        EXPECT_EQ(take->speech, windows(10, 3, 7)) << file;
    }
    // Without a record the span from 0.5 to 1.5 gets 0.4, as four of its ten windows hold sound;
    // with one the pauses between words count as covered.
    const struct {
        QString file;
        double from, to, coverage;
    } cases[] = {
        {recorded, 0.5, 1.5, 1},   // The gate's silence was recorded too.
        {recorded, 0.9, 1.2, 1},   // So was what is heard.
        {recorded, 0.5, 0.9, 0},   // The gate stayed shut throughout: nothing was read there.
        {recorded, 1.5, 2.0, 0},   // Not recorded, and silent.
        {recorded, 0.2, 1.2, 0.7}, // Recorded from 0.5 s on, and a word begins at 1 s.
        {older, 0.5, 1.5, 0.4},    {older, 0.5, 0.9, 0},
    };
    for (const auto& [file, from, to, coverage] : cases)
        EXPECT_DOUBLE_EQ(RecordedTake::scan(file)->coverage(from, to), coverage) << fileNameOf(file) << from << to;
}

TEST(RecordedTake, CopesWithOddFiles)
{
    const TestFolder folder;
    // A tenth of a second is 1102.5 samples here. 2206 is twice 1103, so windows rounded up fit
    // exactly, while windows of 1102 would leave a stray third.
    EXPECT_EQ(RecordedTake::scan(sound::write(folder / "a.wav", sound::Samples(2206), 11025))->active.size(), 2);
    EXPECT_EQ(RecordedTake::scan(sound::write(folder / "b.wav", {}))->duration, 0);
    EXPECT_FALSE(RecordedTake::scan(folder.write("c.wav", "kein Ton")));
}

// Speech is judged against the quietest sound in the take, so an evenly loud one has none. Gaps of
// up to three windows are bridged, one of four is not.
TEST(RecordedTake, SpeechStandsAboveTheNoiseAndBridgesShortGaps)
{
    // '#' is loud, '+' quiet, '.' barely audible and ' ' digital silence.
    const std::pair<QString, QString> cases[] = {
        {"    ", "    "},
        {"####", "    "},
        {".#.#.", " ### "},
        {"#.. #....#", "#####    #"},
        {"..++", "  ##"},
        {".++++++++", " ########"},
        {".+++++++++#", "          #"}, // From ten windows on, the quietest is not the noise.
    };
    const QMap<QChar, float> levelOf{{'#', 0.3F}, {'+', 0.005F}, {'.', 0.0001F}, {' ', 0}};
    for (const auto& [windows, expected] : cases) {
        QList<float> levels;
        QList<bool> active;
        for (const QChar window : windows) {
            levels.append(levelOf[window]);
            // Digital silence is inactive and must not be taken for the noise level, or the
            // faintest noise would stand above it.
            active.append(window != ' ');
        }
        QString found;
        for (const bool speech : RecordedTake::detectSpeech(levels, active))
            found += speech ? '#' : ' ';
        EXPECT_EQ(found, expected) << windows;
    }
    // 0.003 is 30 times the noise and still no speech, though 0.005 was above: there is a lower
    // limit besides the ratio. NaN must not count either.
    EXPECT_THAT(RecordedTake::detectSpeech({0.0001F, 0.003F, NAN}, {true, true, true}), Each(false));
}

TEST(RecordedTake, CoverageCountsMissingWindowsAsSilent)
{
    const RecordedTake take{.active = {false, false, false, true, true}};
    // Rounding down makes the span begin in window 2, so two of the windows 2, 3 and 4 are active.
    EXPECT_DOUBLE_EQ(take.coverage(0.3, 0.5), 2.0 / 3); // 0.3 / 0.1 is just below 3.
    // The start is moved up to 0, and the five windows missing before 1 s count as silent: 2 of
    // 10.
    EXPECT_DOUBLE_EQ(take.coverage(-5, 1), 0.2);
    EXPECT_EQ(take.coverage(2, 1), 0);
    // Must return at once, without walking through the windows of such a span.
    EXPECT_NEAR(take.coverage(0, 1e300), 0, 1e-9);
    EXPECT_EQ(take.coverage(NAN, INFINITY), 0);
}

} // namespace
} // namespace velisto
