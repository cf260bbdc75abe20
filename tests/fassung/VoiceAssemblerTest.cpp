/*
 * Runs VoiceAssembler on real WAV files in a temporary folder: pure tones go in as takes, and the
 * assembled Fassung.wav is read back and judged by its tones or byte for byte. VoiceAssembly
 * covers three short sections: which takes are offered, which is used and when the file is written
 * anew. VoiceChanges covers a 150 s film, in which a changed choice or take may cost only a small
 * write in place. There Fassung::mix supplies the reference, and prepareChange and finishChange
 * are called directly to stand for a run killed between them.
 */
#include "fassung/VoiceAssembler.h"

#include "base/Paths.h"
#include "fassung/VoiceMix.h"
#include "fassung/VoiceRecord.h"
#include "support/Services.h"
#include "support/Sound.h"
#include "support/Support.h"

namespace velisto {
namespace {

using namespace testing;

// The date and time in this name become its label, "14.03. 09:26:50"; the name below has none, so
// that take is offered under its file name.
const QString older = "Take 2025-03-14 09-26-50.wav";
const QString newer = "Take ohne Zeit.wav";

// Each take has its own pitch, so the tone heard in a section tells which take was used. Takes
// count from film time 0: the older one, 4 s long, covers the sections 0-2 and 2-4, the newer one
// of 2 s only the first, and neither reaches the third at 4-6.
class VoiceAssembly : public Test {
protected:
    VoiceAssembly()
    {
        sound::write(folder / older, sound::tone(4, 300));
        sound::write(folder / newer, sound::tone(2, 700));
        // Named like a take but without any sound, so the assemblies here also have to get past a
        // file they cannot read.
        folder.write("Take kaputt.wav", "kein Ton");
    }

    // value() throws when the assembly failed, which ends the test there instead of handing on an
    // empty voice.
    std::shared_ptr<const VoiceFile> voice() { return assembler.assemble(input).voice.value(); }

    double firstSectionAt(double hertz) const
    {
        // Takes the middle second of the section at 0-2 and so stays clear of the fades at its
        // cuts.
        return sound::amplitudeAt(sound::between(sound::read(folder / "Fassung.wav"), 0.5, 1.5), hertz);
    }

    TestFolder folder;
    VoiceAssembler::Input input{folder.path(), PrompterMode::lesen, {{"A", 0, 2}, {"", 2, 4}, {"C", 4, 6}}, {}, 8};
    VoiceAssembler assembler;
};

TEST_F(VoiceAssembly, OffersEachSectionTheTakesThatCoverIt)
{
    const Fassung::Option first{older, "14.03. 09:26:50"};
    // With nothing chosen, the newer take is listed first and used. The section without a name is
    // called by its position, and C keeps the defaults because no take covers it.
    EXPECT_THAT(assembler.assemble(input).rows,
                ElementsAre(Fassung::Row{0, "A", "A", 0, 2, "", {{newer, newer}, first}, newer},
                            Fassung::Row{1, "Abschnitt 2", "Abschnitt 2", 2, 4, "", {first}, older},
                            Fassung::Row{2, "C", "C", 4, 6}));
    EXPECT_NEAR(firstSectionAt(700), 0.5, 0.01);

    // The choice is stored in the folder under the section's name, so the next assembly picks it
    // up although input stays the same.
    ASSERT_TRUE(succeeded(Fassung::saveChoices(OwnFolders{}, {{"A", older}}, folder.path())));
    EXPECT_TRUE(assembler.assemble(input).rows.first().chosen);
    EXPECT_NEAR(firstSectionAt(300), 0.5, 0.01);
}

TEST_F(VoiceAssembly, LeavesOutWhatNoMicrophoneCouldHaveRecordedAndSaysWhy)
{
    // Taken before the two files exist, so that the comparison below shows that neither is offered
    // for a section.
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
    // Neither odd rate may become the rate of the voice. 8 s at 48,000 Hz are 384,000 samples,
    // which gives 8 here; at 384,000 Hz it would be 64.
    EXPECT_NEAR(sound::read(folder / "Fassung.wav").size() / sound::defaultRate, 8, 0.1);
}

TEST_F(VoiceAssembly, WritesTheVoiceOnlyWhenItWouldDifferAndKeepsNoOtherCopy)
{
    const auto first = voice();
    EXPECT_EQ(first->path(), folder / "Fassung.wav");
    const auto written = VoiceRecord::Identity::of(first->path());
    input.sections[0].text = "Ein anderer Text.";
    // Compares pointers: the text of a section is no part of the sound, so the very same voice has
    // to come back.
    EXPECT_EQ(voice(), first);
    VoiceAssembler reopened; // As after a new start of the program.
    // This assembler has nothing in memory and must tell from the folder alone that the file is
    // still right; the unchanged identity below shows that it did not write.
    EXPECT_TRUE(succeeded(reopened.assemble(input).voice));
    EXPECT_EQ(VoiceRecord::Identity::of(first->path()), written);

    QFile::remove(folder / "Fassung.wav");
    // The old voice is still held by first, so a new one cannot land at the same address and pass
    // for it.
    EXPECT_NE(voice(), first);
    EXPECT_NEAR(firstSectionAt(700), 0.5, 0.01);
    // 0.1 s longer than before, so the size of the take changes along with its time.
    sound::write(folder / newer, sound::tone(2.1, 900));
    voice();
    EXPECT_NEAR(firstSectionAt(900), 0.5, 0.01);
    EXPECT_THAT(folder.entries(), Contains(".Fassung.wav.json"));
    EXPECT_THAT(folder.entries(), Not(Contains(".Fassung.wav.nachtrag")));
}

TEST_F(VoiceAssembly, RemovesTheCopiesOfTheVoiceThatEarlierVersionsLeftInTheTemporaryFolder)
{
    const TestFolder temporary;
    const ScopedVariable inHere("TMPDIR", QFile::encodeName(temporary.path()));
    // Only this file both lies in a "Velisto Fassung" folder and bears the name of a voice, so it
    // goes, together with the folders it leaves empty. Each of the other two lacks one of these
    // marks and stays.
    temporary.write("velisto-AbC123/Velisto Fassung/Fassung 0F2E5C5A-1B2C-4D3E-8F90-A1B2C3D4E5F6.wav", "RIFF");
    temporary.write("velisto-QwE456/Velisto Fassung/Notizen.txt", "bleibt");
    temporary.write("velisto-XyZ789/Fassung 0F2E5C5A-1B2C-4D3E-8F90-A1B2C3D4E5F6.wav", "bleibt");
    // The fixture built its assembler before these files were there, so the clearing must happen
    // while it assembles.
    voice();
    EXPECT_THAT(temporary.entries(), ElementsAre("velisto-QwE456", "velisto-XyZ789"));
    EXPECT_THAT(temporary.entries("velisto-QwE456/Velisto Fassung"), ElementsAre("Notizen.txt"));
}

TEST_F(VoiceAssembly, ASupersededRunLeavesTheVoiceFileAlone)
{
    const auto current = voice();
    ASSERT_TRUE(succeeded(Fassung::saveChoices(OwnFolders{}, {{"A", older}}, folder.path())));
    std::stop_source superseded;
    superseded.request_stop();
    // The choice just saved would turn the first section to 300 Hz. Since the stop was requested
    // before the run began, the file must still give 700 Hz at the end.
    assembler.assemble(input, superseded.get_token());
    EXPECT_FALSE(current->saveAs(OwnFolders{}, folder / "spät.wav", superseded.get_token()));
    EXPECT_TRUE(current->saveAs(OwnFolders{}, folder / "Stimme.wav", {}));
    EXPECT_EQ(contentsOf(folder / "Stimme.wav"), contentsOf(folder / "Fassung.wav"));
    EXPECT_FALSE(QFile::exists(folder / "spät.wav"));
    EXPECT_NEAR(firstSectionAt(700), 0.5, 0.01);
}

/// Ten sections at the start of a long film, spoken three times over and read in again as a speaker changes them.
/// Each change must give the voice that a whole assembly gives, sample for sample, and write only a small part of it,
/// where it lies.
class VoiceChanges : public Test {
protected:
    static constexpr double length = 150;

    VoiceChanges()
    {
        // Sections of 2.5 s with pauses of 1 s: s0 lies at 0.5-3, s4 at 14.5-17 and s9 at 32-34.5,
        // so the rest of the 150 s holds no section.
        for (int i = 0; i < 10; ++i)
            input.sections.append({QString("s%1").arg(i), i * 3.5 + 0.5, i * 3.5 + 3});
        // Pitch and level both differ from take to take (300 Hz at 0.3, 500 Hz at 0.4, 700 Hz at
        // 0.5), so a piece from the wrong take cannot match the reference.
        for (int i = 0; i < 3; ++i)
            sound::write(folder / take(i), sound::tone(length - 2, 300 + 200 * i, 0.3F + 0.1F * i));
    }

    static QString take(int index) { return QString("Take 2025-03-14 10-0%1-00.wav").arg(index); }

    /// Fails unless the voice is what a whole assembly of its pieces gives.
    void expectWhole(const VoiceAssembler::Outcome& outcome) const
    {
        ASSERT_TRUE(outcome.voice.has_value() && outcome.voice.value());
        ASSERT_TRUE(succeeded(Fassung::mix(outcome.pieces, input.length, OwnFolders{}, folder / "ganz.wav")));
        EXPECT_TRUE(contentsOf(folder / "Fassung.wav") == contentsOf(folder / "ganz.wav"));
    }

    // Linux counts in wchar the bytes that the whole process has passed to write calls, whether or
    // not they have reached the disk. Only the difference between two readings says anything, and
    // nothing else may write in between.
    static qint64 bytesWritten()
    {
        QFile io("/proc/self/io");
        EXPECT_TRUE(io.open(QIODevice::ReadOnly));
        for (const QByteArray& line : io.readAll().split('\n')) {
            if (line.startsWith("wchar: "))
                return line.sliced(7).toLongLong();
        }
        return 0;
    }

    void choose(const QString& section, const QString& file) const
    {
        ASSERT_TRUE(succeeded(Fassung::saveChoice(OwnFolders{}, section, file, folder.path())));
    }

    TestFolder folder;
    VoiceAssembler::Input input{folder.path(), PrompterMode::lesen, {}, {}, length};
    VoiceAssembler assembler;
};

TEST_F(VoiceChanges, WriteOnlyWhatTheyTouchAndGiveTheWholeVoice)
{
    // The order matters, as each change builds on the state the former ones left: s4 returns to
    // the newest take after its choice, take 1 is heard because s0 and s5 chose it, and the take
    // removed last is the one added here.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a choice in the middle", [&] { choose("s4", take(0)); }},
        {"a choice at the start", [&] { choose("s0", take(1)); }},
        {"a choice next to another", [&] { choose("s5", take(1)); }},
        {"the newest again", [&] { choose("s4", {}); }},
        {"a new take for two sections",
         [&] {
             // The tone lies at 24-31 s and so fills s7 (25-27.5) and s8 (28.5-31) completely;
             // before and after it the take is silent.
             sound::write(folder / take(3),
                          sound::joined({sound::silence(24), sound::tone(7, 900), sound::silence(2)}));
         }},
        {"a heard take changed on the disk",
         [&] {
             // As long as the take it replaces, so the size of the file gives nothing away.
             sound::write(folder / take(1), sound::tone(length - 2, 450, 0.35F));
             QFile file(folder / take(1));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // Five seconds ahead, so the time surely differs from that of the first writing,
             // however coarsely the file system keeps it.
             file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFile::FileModificationTime);
         }},
        {"a take gone", [&] { QFile::remove(folder / take(3)); }},
    };
    expectWhole(assembler.assemble(input));
    const qint64 voiceBytes = QFileInfo(folder / "Fassung.wav").size();
    const auto inode = VoiceRecord::Identity::of(folder / "Fassung.wav")->inode;
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        // Read after the change, whose own writing of takes must not count. For the same reason
        // expectWhole, which writes a complete second voice, comes only after the second reading.
        const qint64 before = bytesWritten();
        const VoiceAssembler::Outcome outcome = assembler.assemble(input);
        // A fifth of the voice is 30 s of sound, while one section takes 2.5 s; a run that wrote
        // the whole file would exceed it five times over.
        EXPECT_LT(bytesWritten() - before, voiceBytes / 5);
        expectWhole(outcome);
        // The same inode means that the file was altered in place and not replaced by a new one.
        EXPECT_EQ(VoiceRecord::Identity::of(folder / "Fassung.wav")->inode, inode);
    }
}

TEST_F(VoiceChanges, AreWrittenWholeWhereTheVoiceIsNotTheOneThatWasWritten)
{
    expectWhole(assembler.assemble(input));
    const QByteArray whole = contentsOf(folder / "Fassung.wav");
    const struct {
        const char* what;
        std::function<void()> change;
    } elsewhere[] = {
        {"changed in place",
         [&] {
             QFile file(folder / "Fassung.wav");
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // The middle lies at about 75 s, far behind the last section, which ends at 34.5 s.
             // Comparing the pieces would never lead there, so the damage has to be noticed from
             // the file itself. Its size stays the same.
             file.seek(whole.size() / 2);
             file.write(QByteArray(3000, '\x7f'));
         }},
        {"removed", [&] { QFile::remove(folder / "Fassung.wav"); }},
    };
    for (const auto& [what, change] : elsewhere) {
        SCOPED_TRACE(what);
        change();
        expectWhole(assembler.assemble(input));
        // The same damage is done twice: first to the assembler that wrote the voice itself, then
        // to a new one that knows only what the folder holds.
        VoiceAssembler reopened;
        change();
        expectWhole(reopened.assemble(input));
    }
}

TEST_F(VoiceChanges, ThatAKillInterruptedAreFinishedByTheNextRunOrThrownAway)
{
    const VoiceAssembler::Outcome first = assembler.assemble(input);
    const VoiceRecord before = VoiceRecord::load(folder.path()).value();
    QList<VoicePiece> pieces = first.pieces;
    // One more piece, at 20-25 s from the oldest take, makes a change that is known in advance and
    // touches a single span.
    pieces.append({folder / take(0), 0, 20, 25});
    VoiceRecord after = before;
    after.pieces = pieces;
    const QList<SampleSpan> spans = Fassung::changedFrames(before.pieces, pieces, {}, before.rate);
    ASSERT_THAT(spans, SizeIs(1));
    ASSERT_TRUE(succeeded(Fassung::prepareChange(before, after, spans, OwnFolders{}, folder.path(), {})));

    // Killed while it wrote the first half.
    QFile file(folder / "Fassung.wav");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The sound begins after a header of 44 bytes and takes 3 bytes a frame, so a span from frame
    // 960,000 (20 s at 48,000 Hz) starts at byte 2,880,044.
    file.seek(44 + spans[0].from * 3);
    file.write(QByteArray((spans[0].to - spans[0].from) * 3 / 2, '\x11'));
    // Closing flushes what QFile still buffers; finishChange must find the half-written span on
    // the disk.
    file.close();
    const auto finished = Fassung::finishChange(OwnFolders{}, folder.path());
    ASSERT_TRUE(finished.has_value() && finished->has_value());
    // Finishing also puts the new record in force, so the file and its description agree again.
    EXPECT_EQ(**finished, VoiceRecord::load(folder.path()));
    ASSERT_TRUE(succeeded(Fassung::mix(pieces, length, OwnFolders{}, folder / "ganz.wav")));
    EXPECT_TRUE(contentsOf(folder / "Fassung.wav") == contentsOf(folder / "ganz.wav"));
    EXPECT_THAT(folder.entries(), Not(Contains(".Fassung.wav.nachtrag")));

    // Killed before it began, and the voice was then replaced elsewhere.
    ASSERT_TRUE(succeeded(Fassung::prepareChange(**finished, before, spans, OwnFolders{}, folder.path(), {})));
    const QByteArray other = contentsOf(folder / "ganz.wav");
    QFile::remove(folder / "Fassung.wav");
    // The bytes are those the voice had before, yet it is a new file. The prepared change belongs
    // to the old one and must not be written into it, even though the contents would fit.
    folder.write("Fassung.wav", other);
    EXPECT_FALSE(Fassung::finishChange(OwnFolders{}, folder.path()).has_value());
    EXPECT_EQ(contentsOf(folder / "Fassung.wav"), other);
    // Without a record nothing can be built upon, so the assembly below has to start from the
    // beginning.
    EXPECT_FALSE(VoiceRecord::load(folder.path()));
    expectWhole(assembler.assemble(input));
}

} // namespace
} // namespace velisto
