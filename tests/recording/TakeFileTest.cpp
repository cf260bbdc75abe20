/*
 * Checks how TakeFile stores a take as a WAV file with a record of the spans that were recorded,
 * and how a draft written during recording becomes such a file. DraftedTake runs pieces of sound
 * through a TakeAssembler, collects the changes and passes them on to a TakeFile::Draft. Its play
 * has to write at least once before finish can be called; drop lets go of the draft without
 * finishing it. The file that finish or recover makes is compared byte for byte with what save
 * writes for the same take. LeftDraft prepares an abandoned draft, which the tests then tamper
 * with.
 */
#include "recording/TakeFile.h"

#include "base/Numbers.h"
#include "base/Paths.h"
#include "recording/AudioFiles.h"
#include "recording/TakeAssembler.h"
#include "support/Sound.h"
#include "support/Support.h"

#include <QDir>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

namespace velisto {
namespace {

using testing::FloatNear;
using testing::Pointwise;

constexpr double rate = sound::defaultRate;

/// A voice behind a noise gate: digital silence between the words.
sound::Samples gatedVoice(qint64 frames)
{
    // The tone is made a second too long and cut to the exact number of frames. The silence runs
    // from a third to a half, for 48000 frames from 16000 to 24000.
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
    // 48001 samples of three bytes are 144003 bytes. RIFF chunks begin on even offsets, so a
    // filling byte has to stand between the sound and whatever follows.
    for (const qint64 frames : {48000, 48001}) { // The sound of an odd number of 24-bit samples ends on an odd byte.
        const TestFolder folder;
        const sound::Samples samples = gatedVoice(frames);
        const QList<SampleSpan> recorded{{2400, 20000}, {30000, frames}};
        const QString take = saved(folder, samples, recorded);

        EXPECT_EQ(TakeFile::recordedSpans(take, frames), recorded);
        // A step of 24 bits is about 1.2e-7, so rounding to the nearest one moves a sample by
        // about 6e-8 at most.
        EXPECT_THAT(sound::read(take), Pointwise(FloatNear(1e-7F), samples));
        // The tools must count only the sound: if they took the record for samples, the duration
        // and the size of the raw output would exceed the number of frames.
        EXPECT_EQ(runTool("ffprobe", {"-v", "error", "-show_entries",
                                      "stream=codec_name,sample_rate,channels,duration_ts", "-of", "csv=p=0", take})
                      .trimmed(),
                  "pcm_s24le,48000,1," + QByteArray::number(frames));
        EXPECT_EQ(runTool("soxi", {"-s", take}).trimmed().toLongLong(), frames);
        EXPECT_EQ(runTool("ffmpeg", {"-v", "error", "-i", take, "-f", "s24le", "-"}).size(), frames * 3);

        // Header and sound are those of a plain file; only the size of the whole has grown.
        ASSERT_TRUE(succeeded(AudioFiles::writeWAV(OwnFolders{}, samples, rate, folder / "plain.wav")));
        const QByteArray plain = contentsOf(folder / "plain.wav");
        // The comparison starts after the first eight bytes, the RIFF mark and the size of the
        // whole.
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
    // The undamaged bytes are read under another name first, so that the failures below come from
    // the damage and not from the copying.
    ASSERT_EQ(TakeFile::recordedSpans(folder.write("Take heil.wav", intact), 4800),
              (QList<SampleSpan>{{100, 200}, {300, 4800}}));
    // Each replacement is as long as what it replaces, so the sizes in the file stay right and
    // only the content of the record is wrong.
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
        // Without this check a pattern that no longer occurs would leave the file intact and the
        // case would test nothing.
        ASSERT_TRUE(damaged.contains(from)) << from.toStdString();
        EXPECT_EQ(TakeFile::recordedSpans(folder.write("Take x.wav", damaged.replace(from, to)), 4800), std::nullopt)
            << to.toStdString();
    }
    // Here the file itself is cut short, so its end falls within the record.
    EXPECT_EQ(TakeFile::recordedSpans(folder.write("Take x.wav", intact.chopped(3)), 4800), std::nullopt);
}

/// A piece of sound as the take assembly gets it: its film time and its length.
struct Piece {
    double film;
    double seconds;
};

/// Plays the pieces into a take and writes it into a draft after every second piece, as the recorder does.
class DraftedTake {
public:
    /// Writes after every `every` pieces.
    DraftedTake(const QString& folder, bool freeMode, size_t every = 2)
        : m_folder(folder)
        , m_assembler(rate, freeMode)
        , m_every(every)
    {}

    /// The sections spoken again that every write records.
    TakeFile::SpokenAgain spokenAgain;

    /// Returns the take as it stood when it was last written into the draft.
    Take play(const std::vector<Piece>& pieces)
    {
        for (size_t index = 0; index < pieces.size(); ++index) {
            // Every piece sounds differently, so that what it overwrites shows, and none begins with a zero.
            sound::Samples samples =
                sound::tone(pieces[index].seconds, 300 + 50 * static_cast<double>(index), 0.3F, rate);
            for (float& sample : samples)
                sample += 0.1F + 0.05F * static_cast<float>(index);
            m_assembler.process(samples, pieces[index].film, true, {});
            // The recorder gathers the changes at every tick, and writes them less often.
            m_unwritten.add(*m_assembler.openTake());
            // This follows the gathering of the changes and comes before the next piece, so that
            // the changes of every piece are gathered before the take is marked.
            m_assembler.markOpenTakeCopied();
            // With seven pieces and a write after every second one, the draft is written after the
            // second, fourth and sixth. The changes of the seventh stay in m_unwritten.
            if (index % m_every == m_every - 1)
                write();
        }
        // This is the state of the last write, not of the last piece; after a killed program
        // nothing more can be expected.
        return m_written;
    }

    // What was gathered since the last write goes along, otherwise the end of the take would be
    // missing. Needs a play that wrote at least once, since m_draft is empty until then.
    Result<QString> finish()
    {
        m_assembler.close();
        const std::vector<Take> closed = m_assembler.collect();
        m_closed = closed.at(0);
        return m_draft->finish(m_closed, name, std::exchange(m_unwritten, {}));
    }

    const Take& closed() const { return m_closed; }
    /// As a killed program leaves it.
    void drop() { m_draft.reset(); }

    static constexpr auto name = "Take 2026-03-14 09-05-07";

private:
    void write()
    {
        // The draft begins with the first write, when the open take can give its sample rate and
        // first audio.
        const Take& open = *m_assembler.openTake();
        if (!m_draft)
            m_draft = *TakeFile::Draft::begin(OwnFolders{}, m_folder, name, open.sampleRate, open.firstAudio);
        m_unwritten.spokenAgain = spokenAgain;
        // The exchange empties m_unwritten, so no change is written twice. A failing assertion
        // leaves only this method, and m_written then keeps the state of the previous write.
        ASSERT_TRUE(succeeded(m_draft->write(std::exchange(m_unwritten, {}))));
        m_written = open;
    }

    QString m_folder;
    TakeAssembler m_assembler;
    size_t m_every;
    // Empty before the first write and after drop. While it is held, recover leaves the files of
    // the draft alone.
    std::optional<TakeFile::Draft> m_draft;
    // The changes gathered since the last write.
    TakeFile::Changes m_unwritten;
    // A copy of the open take, made right after each write, to compare with what is recovered.
    Take m_written;
    Take m_closed;
};

// Saves under the same name as the draft, so that a difference in the bytes can only come from the
// way the take was written.
QByteArray savedBytes(const Take& take)
{
    const TestFolder folder;
    return contentsOf(TakeFile::save(OwnFolders{}, take, DraftedTake::name, folder.path(), folder.path()).file);
}

// The text names the case in a failure message. The last field is the number of pieces between two
// writes.
struct DraftCase {
    const char* what;
    bool freeMode;
    std::vector<Piece> pieces;
    size_t every = 2;
};

// The cases differ in what is already in the file when a jump comes. In the fourth, 0 to 1.0 is
// written before the take goes back to 0.6, so the next write has to change sound on disk. In the
// fifth, the unwritten sound starts at 1.0 but the jump goes to 0.7, behind it. In the third,
// 0.30002 s are 14400.96 samples, so the film times after it fall between two samples. In some
// cases the last piece comes after the last write, which only finish can add.
const DraftCase draftCases[] = {
    {"begins late", false, {{2.0, 0.3}, {2.3, 0.3}, {2.6, 0.21}, {2.81, 0.3}, {3.11, 0.2}, {3.31, 0.3}}},
    {"jumps forward and back",
     false,
     {{0.5, 0.4}, {0.9, 0.4}, {3.0, 0.3}, {3.3, 0.3}, {2.7, 0.5}, {3.2, 0.2}, {3.4, 0.3}}},
    {"jumps back over a gap",
     false,
     {{0.2, 0.3}, {2.0, 0.3}, {2.3, 0.3}, {1.8, 0.30002}, {2.10002, 0.2}, {2.30002, 0.1}}},
    {"jumps back and forward between two writes", false, {{0, 0.5}, {0.5, 0.5}, {0.6, 0.2}, {1.5, 0.3}, {1.8, 0.1}}},
    {"jumps back and forward before it is written",
     false,
     {{0, 0.5}, {0.5, 0.3}, {0.8, 0.2}, {1.0, 0.5}, {0.7, 0.2}, {1.5, 0.3}, {1.8, 0.1}},
     3},
    {"free", true, {{5.0, 0.3}, {5.3, 0.3}, {5.6, 0.3}, {5.9, 0.3}, {6.2, 0.1}}},
};

TEST(TakeFile, ADraftThatIsFinishedIsTheFileThatSavingTheTakeWrites)
{
    for (const DraftCase& draftCase : draftCases) {
        const TestFolder folder;
        DraftedTake take(folder.path(), draftCase.freeMode, draftCase.every);
        take.play(draftCase.pieces);
        // Neither the assembly nor anyone else sees the take as long as it is being recorded.
        EXPECT_THAT(QDir(folder.path()).entryList({"Take *.wav"}), testing::IsEmpty()) << draftCase.what;
        EXPECT_THAT(TakeFile::recover(OwnFolders{}, folder.path()), testing::IsEmpty()) << draftCase.what;

        const Result<QString> file = take.finish();
        ASSERT_TRUE(succeeded(file)) << draftCase.what;
        EXPECT_EQ(*file, folder / "Take 2026-03-14 09-05-07.wav");
        EXPECT_EQ(contentsOf(*file), savedBytes(take.closed())) << draftCase.what;
        // The two files of the draft must be gone and only the finished take remain.
        EXPECT_EQ(folder.entries(), QStringList{fileNameOf(*file)}) << draftCase.what;
    }
}

TEST(TakeFile, WhatAKilledProgramLeftOfADraftBecomesTheTakeAsItWasLastWritten)
{
    for (const DraftCase& draftCase : draftCases) {
        const TestFolder folder;
        // The name of the draft is already in use. The recovered take must get a number and leave
        // the other file in place.
        folder.write("Take 2026-03-14 09-05-07.wav", "schon da");
        DraftedTake drafted(folder.path(), draftCase.freeMode, draftCase.every);
        const Take written = drafted.play(draftCase.pieces);
        drafted.drop();

        const std::vector<TakeFile::Recovered> recovered = TakeFile::recover(OwnFolders{}, folder.path());
        ASSERT_EQ(recovered.size(), 1U) << draftCase.what;
        EXPECT_EQ(recovered[0].file, folder / "Take 2026-03-14 09-05-07 2.wav");
        EXPECT_EQ(contentsOf(recovered[0].file), savedBytes(written)) << draftCase.what;
        const Take& take = recovered[0].take;
        EXPECT_EQ(take.samples.size(), written.samples.size());
        EXPECT_EQ(take.sampleRate, rate);
        EXPECT_EQ(take.firstAudio, written.firstAudio);
        EXPECT_EQ(take.recorded, written.recorded);
        EXPECT_EQ(folder.entries().size(), 2) << draftCase.what;
        // A second run finds nothing, so the take is not recovered twice.
        EXPECT_THAT(TakeFile::recover(OwnFolders{}, folder.path()), testing::IsEmpty());
    }
}

TEST(TakeFile, ADraftWithoutSoundOrRecordIsRemovedAndOneThatIsHeldIsLeftAlone)
{
    const TestFolder folder;
    DraftedTake held(folder.path(), false);
    // This draft has to stay alive until the end of the test, because its being held is what
    // protects its files.
    held.play({{1, 0.2}, {1.2, 0.2}});
    // Three kinds of remains follow: a pair of empty files, a sound without a record, and a record
    // without sound whose JSON is never closed. All of them are removed.
    folder.write(".Take 2026-03-14 09-05-08.ton.laufend", "");
    folder.write(".Take 2026-03-14 09-05-08.protokoll.laufend", "");
    folder.write(".Take 2026-03-14 09-05-09.ton.laufend", "kein Ton");
    folder.write(".Take 2026-03-14 09-05-10.protokoll.laufend", R"({"name": "Take 2026-03-14 09-05-10")");

    EXPECT_THAT(TakeFile::recover(OwnFolders{}, folder.path()), testing::IsEmpty());
    EXPECT_EQ(folder.entries(),
              (QStringList{".Take 2026-03-14 09-05-07.protokoll.laufend", ".Take 2026-03-14 09-05-07.ton.laufend"}));
}

TEST(TakeFile, ARecoveredTakeKnowsTheSectionsSpokenAgainInItsRun)
{
    const TestFolder folder;
    DraftedTake drafted(folder.path(), false);
    Segment repeated;
    // The pieces cover 2.0 to 3.2, so the first section lies within the sound and the second far
    // behind it.
    repeated.start = 2.2;
    repeated.ende = 2.8;
    Segment beyond;
    beyond.start = 8;
    beyond.ende = 9;
    // Set before play, because each write passes on the sections as they stand at that moment.
    drafted.spokenAgain = {{"Mitte", repeated}, {"Ende", beyond}};
    drafted.play({{2.0, 0.3}, {2.3, 0.3}, {2.6, 0.3}, {2.9, 0.3}});
    drafted.drop();

    const std::vector<TakeFile::Recovered> recovered = TakeFile::recover(OwnFolders{}, folder.path());
    ASSERT_EQ(recovered.size(), 1U);
    // Both sections come back, also the one that the take does not reach; recover does not choose
    // between them.
    EXPECT_EQ(recovered[0].spokenAgain, drafted.spokenAgain);
    // Enough of the sound to tell which of them the take covers, and no more.
    const Take& take = recovered[0].take;
    // The tape has the full length but a single sample that is not zero, and this one lies between
    // 2.2 and 2.8. To get the whole sound, one has to read the recovered file.
    std::vector<float> samples(take.samples.size());
    take.samples.read(0, samples);
    const auto soundIn = [&](double from, double to) {
        return TakeFile::holdsSound(
            std::span(samples).subspan(rounded<size_t>(from * rate), rounded<size_t>((to - from) * rate)));
    };
    EXPECT_TRUE(soundIn(2.2, 2.8));
    EXPECT_FALSE(soundIn(0, 2.2));
    EXPECT_EQ(std::ranges::count_if(samples, [](float sample) { return sample != 0; }), 1);
}

/// A draft as a killed program leaves it, and a folder outside beside it.
struct LeftDraft {
    // Two pieces make exactly one write, so the draft has both sound and record when it is
    // dropped.
    LeftDraft()
    {
        DraftedTake drafted(folder.path(), false);
        drafted.play({{1.0, 0.3}, {1.3, 0.3}});
        drafted.drop();
        // The files outside are well formed: a copy of the sound, and a record with a name of its
        // own. A draft linked to them can therefore be refused only for the link, and a record
        // read from outside would show by its name.
        outsideSound = outside.write("fremd.wav", contentsOf(sound()));
        outsideRecord =
            outside.write("fremd.protokoll", R"({"name":"Take AUSSEN-GELESEN","ersterTon":1,"aufgenommen":[[0,96000]]})"
                                             "\n");
    }

    QString sound() const { return folder / ".Take 2026-03-14 09-05-07.ton.laufend"; }
    QString record() const { return folder / ".Take 2026-03-14 09-05-07.protokoll.laufend"; }

    TestFolder folder;
    TestFolder outside;
    QString outsideSound;
    QString outsideRecord;
};

TEST(TakeFile, ADraftThatIsNotTheFoldersOwnOrWhoseRecordIsNotOursIsLeftAsItIs)
{
    const struct {
        const char* what;
        std::function<void(const LeftDraft&)> craft;
    } cases[] = {
        {"sound linked hard to a file outside",
         [](const LeftDraft& left) {
             // The name has to be free before a link can take it. The same holds for the cases
             // below.
             QFile::remove(left.sound());
             ASSERT_EQ(::link(QFile::encodeName(left.outsideSound), QFile::encodeName(left.sound())), 0);
         }},
        {"sound that is a link",
         [](const LeftDraft& left) {
             QFile::remove(left.sound());
             QFile::link(left.outsideSound, left.sound());
         }},
        {"record that is a link leading out",
         [](const LeftDraft& left) {
             QFile::remove(left.record());
             QFile::link(left.outsideRecord, left.record());
         }},
        {"record linked hard to a file outside",
         [](const LeftDraft& left) {
             QFile::remove(left.record());
             ASSERT_EQ(::link(QFile::encodeName(left.outsideRecord), QFile::encodeName(left.record())), 0);
         }},
        {"sound that is a pipe",
         [](const LeftDraft& left) {
             QFile::remove(left.sound());
             // Opening a pipe for reading normally waits for a writer, and there is none, so a
             // recover that simply opened it would hang.
             ASSERT_EQ(::mkfifo(QFile::encodeName(left.sound()), 0600), 0);
         }},
        {"record whose last line is beyond any of ours",
         [](const LeftDraft& left) {
             QFile record(left.record());
             ASSERT_TRUE(record.open(QFile::Append));
             // This appends 3 MiB of line ends to a record that is otherwise intact.
             record.write(QByteArray(3 << 20, '\n'));
         }},
        {"first audio from nowhere",
         [](const LeftDraft& left) {
             // The first piece begins at 1, which is how this text gets into the record. If it
             // were not found, the draft would stay intact, be recovered and fail the test.
             left.folder.write(fileNameOf(left.record()),
                               contentsOf(left.record()).replace(R"("ersterTon":1)", R"("ersterTon":1e300)"));
         }},
        {"first audio before the film",
         [](const LeftDraft& left) {
             left.folder.write(fileNameOf(left.record()),
                               contentsOf(left.record()).replace(R"("ersterTon":1)", R"("ersterTon":-1e300)"));
         }},
    };
    for (const auto& [what, craft] : cases) {
        const LeftDraft left;
        craft(left);
        // Taken after the tampering, so that only what recover does can make a difference. The
        // contents outside are compared as well, because writing through a link would change them.
        const QStringList before = left.folder.entries();
        const QByteArray outsideSound = contentsOf(left.outsideSound);
        const QByteArray outsideRecord = contentsOf(left.outsideRecord);

        EXPECT_THAT(TakeFile::recover(OwnFolders{}, left.folder.path()), testing::IsEmpty()) << what;
        EXPECT_EQ(left.folder.entries(), before) << what;
        EXPECT_EQ(contentsOf(left.outsideSound), outsideSound) << what;
        EXPECT_EQ(contentsOf(left.outsideRecord), outsideRecord) << what;
    }
}

TEST(TakeFile, ADraftHoldsNoMoreThanTheSoundInItsFileWhateverItsHeaderSays)
{
    const LeftDraft left;
    QByteArray sound = contentsOf(left.sound());
    // The header takes 44 bytes and a sample 3, so this is the number of samples the file really
    // holds.
    const qint64 frames = (sound.size() - 44) / 3;
    // The sizes of the whole and of the sound stand at bytes 4 and 40 of the header. Both now
    // claim almost 4 GiB.
    for (const int at : {4, 40})
        qToLittleEndian<quint32>(0xFFF00000, sound.data() + at);
    left.folder.write(fileNameOf(left.sound()), sound);

    const std::vector<TakeFile::Recovered> recovered = TakeFile::recover(OwnFolders{}, left.folder.path());
    ASSERT_EQ(recovered.size(), 1U);
    EXPECT_EQ(recovered[0].take.samples.size(), frames);
    // The variable does not get in the way here, since a name before :: is looked up only among
    // namespaces, types and templates.
    EXPECT_EQ(sound::read(recovered[0].file).size(), frames);
    // The recovered file may grow by the record but not towards the size claimed in the header.
    EXPECT_LT(QFileInfo(recovered[0].file).size(), sound.size() + 1024);
}

} // namespace
} // namespace velisto
