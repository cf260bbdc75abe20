#include "fassung/VoiceAssembler.h"

#include "base/Paths.h"
#include "support/Sound.h"
#include "support/Support.h"

namespace velisto {
namespace {

using namespace testing;

const QString older = "Take 2025-03-14 09-26-50.wav";
const QString newer = "Take ohne Zeit.wav";

class VoiceAssembly : public Test {
protected:
    VoiceAssembly()
    {
        sound::write(folder / older, sound::tone(4, 300));
        sound::write(folder / newer, sound::tone(2, 700));
        folder.write("Take kaputt.wav", "kein Ton");
    }

    std::shared_ptr<const VoiceCopy> voice() { return assembler.assemble(input).voice.value(); }

    double firstSectionAt(double hertz) const
    {
        return sound::amplitudeAt(sound::between(sound::read(folder / "Fassung.wav"), 0.5, 1.5), hertz);
    }

    TestFolder folder;
    VoiceAssembler::Input input{folder.path(), PrompterMode::lesen, {{"A", 0, 2}, {"", 2, 4}, {"C", 4, 6}}, {}, 8};
    VoiceAssembler assembler;
};

TEST_F(VoiceAssembly, OffersEachSectionTheTakesThatCoverIt)
{
    const Fassung::Option first{older, "14.03. 09:26:50"};
    EXPECT_THAT(assembler.assemble(input).rows,
                ElementsAre(Fassung::Row{0, "A", "A", 0, 2, "", {{newer, newer}, first}, newer},
                            Fassung::Row{1, "Abschnitt 2", "Abschnitt 2", 2, 4, "", {first}, older},
                            Fassung::Row{2, "C", "C", 4, 6}));
    EXPECT_NEAR(firstSectionAt(700), 0.5, 0.01);

    ASSERT_TRUE(succeeded(Fassung::saveChoices(OwnFolders{}, {{"A", older}}, folder.path())));
    EXPECT_TRUE(assembler.assemble(input).rows.first().chosen);
    EXPECT_NEAR(firstSectionAt(300), 0.5, 0.01);
}

TEST_F(VoiceAssembly, LeavesOutWhatNoMicrophoneCouldHaveRecordedAndSaysWhy)
{
    const auto rows = assembler.assemble(input).rows;
    sound::write(folder / "Take 1 Hz.wav", sound::tone(3600, 0.1, 0.5F, 1), 1);
    sound::write(folder / "Take 384 kHz.wav", sound::tone(1, 300, 0.5F, 384000), 384000);

    const VoiceAssembler::Outcome outcome = assembler.assemble(input);
    EXPECT_EQ(outcome.rows, rows);
    std::vector<std::string> leftOut;
    for (const QString& reason : outcome.leftOut)
        leftOut.push_back(reason.toStdString());
    EXPECT_THAT(leftOut,
                UnorderedElementsAre(
                    "„Take 1 Hz.wav“: Eine Abtastrate von 1 Hz liefert kein Mikrofon. Die Aufnahme bleibt außen vor.",
                    "„Take 384 kHz.wav“: Eine Abtastrate von 384.000 Hz liefert kein Mikrofon. Die Aufnahme bleibt "
                    "außen vor.",
                    StartsWith("„Take kaputt.wav“: ")));
    EXPECT_NEAR(sound::read(folder / "Fassung.wav").size() / sound::defaultRate, 8, 0.1);
}

TEST_F(VoiceAssembly, MixesAgainOnlyWhenTheVoiceWouldDiffer)
{
    const auto first = voice();
    input.sections[0].text = "Ein anderer Text.";
    QFile::remove(folder / "Fassung.wav");
    EXPECT_EQ(voice(), first);
    EXPECT_EQ(contentsOf(folder / "Fassung.wav"), contentsOf(first->path()));

    sound::write(folder / newer, sound::tone(2.1, 900));
    EXPECT_NE(voice(), first);
    EXPECT_NEAR(firstSectionAt(900), 0.5, 0.01);
}

TEST_F(VoiceAssembly, ACopyIsPrivateAndStaysExactlyAsLongAsItIsInUse)
{
    auto inUse = voice();
    const QString path = inUse->path();
    const QString privateFolder = folderOf(folderOf(path));
    EXPECT_FALSE(QFile::permissions(privateFolder) & (QFile::ExeGroup | QFile::ExeOther));
    for (int run = 0; run < 3; ++run) {
        ++input.length;
        voice();
    }
    EXPECT_TRUE(QFile::exists(path));
    inUse.reset();
    EXPECT_FALSE(QFile::exists(privateFolder));
}

TEST_F(VoiceAssembly, ASupersededRunLeavesTheVoiceFileAlone)
{
    const auto current = voice();
    ASSERT_TRUE(succeeded(Fassung::saveChoices(OwnFolders{}, {{"A", older}}, folder.path())));
    std::stop_source superseded;
    superseded.request_stop();
    assembler.assemble(input, superseded.get_token());
    EXPECT_FALSE(current->saveAs(OwnFolders{}, folder / "spät.wav", superseded.get_token()));
    EXPECT_FALSE(QFile::exists(folder / "spät.wav"));
    EXPECT_NEAR(firstSectionAt(700), 0.5, 0.01);
}

} // namespace
} // namespace velisto
