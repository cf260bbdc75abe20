/*
 * Checks that TakeCutter::cut turns a take and its sections into one sound file per section and a
 * list of them in JSON. The fixture holds a folder with the take and calls cut with a margin of
 * 0.3 s on either side. A test writes the sound first, then cuts, and looks at the pieces reported
 * and the files on disk.
 */
#include "recording/TakeCutter.h"

#include "base/Json.h"
#include "platform/audio/SoundFile.h"
#include "recording/TakeFile.h"
#include "support/Sound.h"
#include "support/Support.h"

namespace velisto {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

class TakeCutterTest : public testing::Test {
protected:
    static Segment section(const QString& name, double start, double end) { return {name, start, end, "Text", {}}; }
    Result<TakeCutter::Cut> cut(const Script& script)
    {
        return TakeCutter::cut(OwnFolders{}, take, script, folder / "Teile", 0.3, 0.3);
    }

    TestFolder folder;
    QString take = folder / "Take.wav";
};

TEST_F(TakeCutterTest, CutsInFilmOrderAndSkipsWhatHasNoSound)
{
    // Sound lies at 0 to 2 and 5 to 12. With its margins the first section would begin at -0.2 and
    // is held at 0, and the one from 11.5 ends with the take: 12 - 11.2 = 0.8.
    sound::write(take, sound::joined({sound::tone(2), sound::silence(3), sound::tone(7)}));
    const auto result = cut({section("Mitte/2", 5, 11), section("Anfang", 0.1, 1), section("", 3, 4),
                             section("", 11.5, 20), section("Danach", 13, 1e300)});
    ASSERT_TRUE(succeeded(result));

    // Unnamed sections are numbered by their place in film order, and skipped ones count: 02 is
    // silent, so the next unnamed one is 04. The slash is replaced in the file name only.
    const QList<TakeCutter::Piece> pieces{
        {"Anfang", "Anfang.wav", 0, 1.3}, {"Mitte/2", "Mitte-2.wav", 4.7, 6.6}, {"", "Abschnitt 04.wav", 11.2, 0.8}};
    EXPECT_EQ(result->pieces, pieces);
    EXPECT_THAT(result->skipped, ElementsAre("Abschnitt 02", "Danach"));
    EXPECT_EQ(readJson(folder / "Teile/schnittliste.json")->toArray().at(1),
              parseJson(R"({"datei": "Mitte-2.wav", "dauer": 6.6, "filmzeit": 4.7, "szene": "Mitte/2"})"));
    const sound::Samples whole = sound::read(take);
    EXPECT_TRUE(std::ranges::equal(sound::read(folder / "Teile/Mitte-2.wav"), sound::between(whole, 4.7, 11.3)));
}

TEST_F(TakeCutterTest, ATakeWithARecordHasSoundWhereItWasRecordedAndHeardSomething)
{
    // Behind a noise gate: silent up to 5 s but for a click at 2.5 s, then a jump forward to 10 s.
    sound::Samples samples = sound::joined({sound::silence(10), sound::tone(2)});
    // Sample 120000 is 2.5 s. The section "Klick" ends at 2.3, so it has sound only thanks to its
    // margin, which reaches to 2.6.
    samples[120000] = 0.5F;
    const Take gated{SampleTape(samples), sound::defaultRate, 0, {}, {{0, 5 * 48000}, {10 * 48000, 12 * 48000}}};
    take = TakeFile::save(OwnFolders{}, gated, "Take", folder.path(), folder.path()).file;
    const auto result = cut({section("Still", 3.5, 4.5), section("Klick", 2, 2.3), section("Übersprungen", 6, 9),
                             section("Gesprochen", 10.5, 11)});
    ASSERT_TRUE(succeeded(result));
    EXPECT_THAT(result->skipped, ElementsAre("Still", "Übersprungen"));
    EXPECT_THAT(folder.entries("Teile"), UnorderedElementsAre("Klick.wav", "Gesprochen.wav", "schnittliste.json"));
}

TEST_F(TakeCutterTest, NoPieceReplacesAnother)
{
    sound::write(take, sound::tone(3));
    // The third section finds Intro.wav taken and adds its number, 3. That name is taken by the
    // second section, so the number is added once more.
    ASSERT_TRUE(succeeded(cut({section("Intro", 0, 1), section("Intro (3)", 1, 2), section("Intro", 2, 3)})));
    EXPECT_THAT(folder.entries("Teile"),
                UnorderedElementsAre("Intro.wav", "Intro (3).wav", "Intro (3) (3).wav", "schnittliste.json"));
}

TEST_F(TakeCutterTest, KeepsTheFormatOfTheTakeAndHearsEveryChannel)
{
    take = folder / "Fremd.aiff";
    // The first channel is silent and the second carries the tone, so listening to the first alone
    // would skip the section.
    runTool("sox", {"-D", "-n", "-r", "44100", "-b", "16", take, "synth", "2", "sine", "440", "remix", "0", "1"});
    ASSERT_TRUE(succeeded(cut({section("A", 0.5, 1)})));
    EXPECT_EQ(SoundFileReader::open(folder / "Teile/A.wav")->format(),
              (SoundFileFormat{44100, 2, SoundFileFormat::Encoding::pcm16}));
}

TEST_F(TakeCutterTest, ReportsAnEmptyTakeAndAFolderThatRefusesFiles)
{
    sound::write(take, {});
    EXPECT_EQ(errorOf(cut({section("A", 0, 1)})), "Die Aufnahme ist leer.");
    // The folder for the pieces must not be created when there is nothing to cut.
    EXPECT_THAT(folder.entries(), ElementsAre("Take.wav"));

    sound::write(take, sound::tone(1));
    // The take has to be written before the folder is locked.
    folder.makeReadOnly();
    EXPECT_EQ(errorOf(cut({section("A", 0, 1)})), "Die Zugriffsrechte fehlen.");
}

} // namespace
} // namespace velisto
