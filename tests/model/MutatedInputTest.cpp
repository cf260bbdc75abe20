// Whatever comes from outside is damaged, read, and then used as the program would use it.

#include "ai/CharBudget.h"
#include "ai/LektoratParser.h"
#include "ai/WordDiff.h"
#include "base/Json.h"
#include "core/TextFile.h"
#include "music/MusicIdea.h"
#include "platform/audio/SoundFile.h"
#include "recording/TakeCutter.h"
#include "recording/TakeFile.h"
#include "support/ModelFixture.h"
#include "support/Mutator.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

// Each damaged project is opened, played and assembled in full, while a text reader gets a single
// text. Hence far fewer of the one than of the other.
constexpr int projectsPerFile = 15;
constexpr int textsPerReader = 500;
constexpr double sampleRate = 8000;

constexpr auto projectFile = "velisto.json";
constexpr auto scriptFile = "sprechertext.json";
constexpr auto choicesFile = "Aufnahmen/fassung.json";
constexpr auto bedFile = "Aufnahmen/musik.json";
constexpr auto musicFile = "Aufnahmen/Musik/Bett.wav";
constexpr auto sidecarFile = "Aufnahmen/Kamera 2025-03-14 09-26-50.json";
constexpr auto takeFile = "Aufnahmen/Take 2025-03-14 09-26-50.wav";
constexpr auto bookFile = "Aufnahmen/Frei/takes.json";
constexpr auto freeTakeFile = "Aufnahmen/Frei/Take 2025-03-14 09-26-51.wav";

/// A project of four seconds that has one of everything.
QMap<QString, QByteArray> wholeProject()
{
    const TestFolder folder;
    const QByteArray film = contentsOf(media::writeFilm(folder / "Film.mp4", {.seconds = 4, .size = {64, 36}}));
    const sound::Samples samples = sound::tone(4, 440, 0.25F, sampleRate);
    const QByteArray tone = contentsOf(sound::write(folder / "Ton.wav", samples, sampleRate));
    // With the record of where it was recorded, behind the sound.
    const Take take{SampleTape(samples), sampleRate, 0, {}, {{0, std::ssize(samples)}}};
    const QByteArray recordedTone =
        contentsOf(TakeFile::save(OwnFolders{}, take, "Take", folder.path(), folder.path()).file);

    const Script script{{"Anfang", 0.5, 1.5, "Am Hafen.", {"ruhig"}}, {"", 2, 3.5, "Die Kräne heben."}};
    // The first take is spread over two files that join at 1.5 s. The second still has the status
    // laeuft, so it is recognised when the project is opened. Fixed ids keep the book's bytes the
    // same on each call.
    const TakeBook book{{{.id = QUuid("{00000000-0000-4000-8000-000000000001}"),
                          .start = 0.5,
                          .ende = 2,
                          .teile = {{"Take 2025-03-14 09-26-51.wav", 0.5}, {"Take 2025-03-14 09-26-52.wav", 1.5}},
                          .text = "Am Hafen. Früh",
                          .woerter = {{"Am", 0.5, 0.7}, {"Hafen.", 0.8, 1.2}, {"Früh", 1.5, 1.9}},
                          .status = FreeTake::Status::fertig},
                         {.id = QUuid("{00000000-0000-4000-8000-000000000002}"),
                          .start = 2.5,
                          .ende = 3.5,
                          .teile = {{"Take 2025-03-14 09-26-52.wav", 2.5}},
                          .text = "Getippt",
                          .status = FreeTake::Status::laeuft}}};
    const CameraTake sidecar{
        "Kamera 2025-03-14 09-26-50.mov", {{0.1, 0, 2}, {2.2, 1.8, 1.7}}, QDateTime(QDate(2025, 3, 14), QTime(9, 27))};
    // The names agree with one another: the choice gives Anfang the older of the two takes, and
    // the bed, the sidecar and the book refer to sounds and films that are in the map. Only the
    // damage done later breaks that.
    return {{projectFile, R"({"video":"Film.mp4","skript":"sprechertext.json","modus":"lesen","ohneVideo":false,)"
                          R"("aufnahmen":"Aufnahmen"})"},
            {"Film.mp4", film},
            {scriptFile, compactJson(listToJson(script))},
            {takeFile, recordedTone},
            {"Aufnahmen/Take 2025-03-14 09-26-55.wav", tone},
            {choicesFile, R"({"Anfang":"Take 2025-03-14 09-26-50.wav"})"},
            {bedFile, R"({"file":"Bett.wav","volume":0.5,"under":0.15})"},
            {musicFile, tone},
            {sidecarFile, compactJson(sidecar.toJson())},
            {"Aufnahmen/" + sidecar.video, film},
            {bookFile, compactJson(book.toJson())},
            {freeTakeFile, tone},
            {"Aufnahmen/Frei/Take 2025-03-14 09-26-52.wav", tone}};
}

/// A damaged time or sample rate may well ask for gigabytes of sound. That is no fault, but too slow here.
bool asksForGigabytes(double length, const QString& damagedFile)
{
    constexpr double mostFramesToWaitFor = 2e6;
    // Only a sound file can be opened here and give its own rate. A damaged JSON file fails, and
    // the usual rate stands in.
    const double rate = SoundFileReader::open(damagedFile).map(&SoundFileReader::sampleRate).value_or(sampleRate);
    const double frames = length * rate;
    // At 8000 frames a second the limit is 250 seconds, so a project of 300 seconds, 2.4 million
    // frames, is passed over. More than a WAV file can hold is let through, as the assembly has to
    // cope with it, and so is NaN, for which both comparisons are false.
    return frames > mostFramesToWaitFor && frames <= static_cast<double>(WavWriter::mostFrames({rate}));
}

void playAround(ModelRig& rig)
{
    PrompterModel& model = rig.model;
    // The last position is the end, however odd a length the damaged file gave. Toggling at each
    // stop means that playback is started at some and stopped at others.
    for (const double time : {0.0, 1.0, 2.6, model.length()}) {
        model.seek(time);
        model.togglePlay();
        rig.advance(0.05);
        EXPECT_FALSE(std::isnan(model.clock.time()));
        // A damaged script may leave no section at all, and the progress must be in range even
        // then. NaN would fail both bounds.
        EXPECT_THAT(model.progress(model.currentIndex()), testing::AllOf(testing::Ge(0), testing::Le(1)));
    }
}

/// A few moments of picture and sound. They may fail, but the sound that comes is fit for a speaker.
void sample(const Composition& composition)
{
    for (const double time : {1.0, 3.0}) {
        if (composition.info().picture)
            std::ignore = composition.openPictures().and_then([&](auto reader) { return reader->pictureAt(time, {}); });
        // Zeroed for each time, so a read that fails without writing passes as silence.
        std::vector<float> block(1024);
        if (composition.info().hasSound)
            std::ignore = composition.openSound().and_then(
                [&](auto reader) { return reader->read(playbackFormat.framesFor(time), block); });
        EXPECT_TRUE(std::ranges::all_of(block, [](float value) { return std::isfinite(value); }));
    }
}

/// Voice, head runs and music ramps, as the listening stage has them.
void assemble(const PrompterModel& model, PrompterMode mode)
{
    VoiceAssembler assembler;
    // The mode comes from the caller, not from the model: wholeProject says lesen in its project
    // file, yet the tests of the free takes assemble with frei.
    const Assembly assembly =
        Assembly::run({.voice = {model.recordingsFolder(), mode, model.segments(), model.book(), model.length()},
                       .film = model.videoURL(),
                       .bed = MusicBed::load(model.recordingsFolder()),
                       .musicLength = model.musicLength(),
                       .head = HeadLayout()},
                      assembler, {});
    // There must be either a result or a status that says why there is none.
    if (!assembly.built) {
        EXPECT_NE(assembly.status, "");
        return;
    }
    EXPECT_TRUE(std::isfinite(assembly.built->duration));
    sample(*assembly.built->composition);
}

void askLektorat(const QList<LektoratInput>& inputs, double cps)
{
    const LektoratSession session(LektoratSession::Source::script, inputs, cps);
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        // A damaged section may have no length or an absurd one, and its text must still get a
        // budget above zero.
        EXPECT_GT(session.budget(i), 0);
        EXPECT_LE(LektoratPrompt::frameTimes(inputs[i].start, inputs[i].ende).size(), 3);
    }
    LektoratPrompt::user(inputs, inputs, cps, {});
}

/// Whatever is made of the sections, the script file that results can be read again.
void useSections(ModelRig& rig, const Script& sections)
{
    askLektorat(LektoratSession::inputs(sections), CharBudget::assumedCPS);
    const QString file = rig.folder / "Projekt" + '/' + scriptFile;
    for (const Script& made : {sections, Segment::fitted(sections, 60)}) {
        // commit may refuse a damaged script, and then there is nothing to read back. What it
        // accepts must load again.
        if (!made.isEmpty() && rig.model.commit(made, file)) {
            EXPECT_TRUE(succeeded(Segment::load(file)));
        }
    }
}

void useBook(ModelRig& rig)
{
    TakeBook book = rig.model.book();
    useSections(rig, book.segments(1, 0.2));
    askLektorat(LektoratSession::inputs(book), CharBudget::measuredCPS(book.takes).value_or(CharBudget::assumedCPS));
    std::ignore = rig.model.freeStore().exportTo(book, rig.folder / "Export");

    // Added before the merge so that there is a first take even if the damaged book was read as
    // empty. It has neither text nor sound and overlaps the first take of the whole book.
    book.add({.start = 1, .ende = 1.4});
    book.mergeWithNext(book.takes.first().id);
    EXPECT_TRUE(TakeBook::fromJson(parseJson(compactJson(book.toJson()))));
}

void useProjectsWithDamaged(const QString& file, PrompterMode mode)
{
    QMap<QString, QByteArray> files = wholeProject();
    // files.value gives a copy, so assigning to files[file] below leaves the source of the
    // mutations as it was.
    forEachMutation(files.value(file), projectsPerFile, [&](const QByteArray& damaged) {
        ModelRig rig;
        files[file] = damaged;
        for (const auto& [name, bytes] : files.asKeyValueRange())
            rig.folder.write("Projekt/" + name, bytes);
        // All files have to be in place first, since opening reads them. The script given here is
        // empty, and the check below shows that it doesn't overwrite the damaged file.
        const QString project = rig.openProjectWith({});
        if (file != bookFile) { // Its waiting take is recognised.
            EXPECT_EQ(contentsOf(project + '/' + file), damaged);
        }

        playAround(rig);
        // Checked after playing, since it is the steps below that work through the whole sound.
        // The return ends this mutation, not the loop.
        if (asksForGigabytes(rig.model.length(), project + '/' + file))
            return;
        assemble(rig.model, mode);
        if (mode == PrompterMode::frei) {
            useBook(rig);
        } else {
            const Script sections = rig.model.segments();
            // The cut starts from the same take in each test, and in one of them that take is the
            // damaged file. It may fail, but must not crash.
            std::ignore =
                TakeCutter::cut(OwnFolders{}, project + '/' + takeFile, sections, rig.folder / "Schnitt", 1, 1);
            useSections(rig, sections);
        }
    });
}

void importDamaged(const QString& name, const QByteArray& document)
{
    const TestFolder folder;
    forEachMutation(document, textsPerReader, [&](const QByteArray& damaged) {
        // Text that can't be read counts as empty. Any section that does come out must have a
        // length above zero.
        for (const Segment& section : Segment::fromPlainText(readText(folder.write(name, damaged)).value_or("")))
            EXPECT_LT(section.start, section.ende);
    });
}

TEST(MutatedInput, ProjectFile)
{
    useProjectsWithDamaged(projectFile, PrompterMode::lesen);
}

TEST(MutatedInput, Script)
{
    useProjectsWithDamaged(scriptFile, PrompterMode::lesen);
}

TEST(MutatedInput, ChoiceOfTakes)
{
    useProjectsWithDamaged(choicesFile, PrompterMode::lesen);
}

TEST(MutatedInput, MusicBed)
{
    useProjectsWithDamaged(bedFile, PrompterMode::lesen);
}

TEST(MutatedInput, CameraSidecar)
{
    useProjectsWithDamaged(sidecarFile, PrompterMode::lesen);
}

TEST(MutatedInput, TakeBook)
{
    useProjectsWithDamaged(bookFile, PrompterMode::frei);
}

TEST(MutatedInput, SoundOfATake)
{
    useProjectsWithDamaged(takeFile, PrompterMode::lesen);
}

TEST(MutatedInput, SoundOfAFreeTake)
{
    useProjectsWithDamaged(freeTakeFile, PrompterMode::frei);
}

TEST(MutatedInput, SoundOfTheMusic)
{
    useProjectsWithDamaged(musicFile, PrompterMode::lesen);
}

TEST(MutatedInput, RichText)
{
    importDamaged("Text.rtf", contentsOf(fixture("word-processor.rtf")));
    // RTF gives the number after the control word u as signed 16 bits, so -10179 and -8704 are the
    // two halves of one surrogate pair, and damage can leave just one. The four bytes after bin4
    // are braces that must not count as groups, and uc2 makes the two letters after u228 a
    // fallback to skip.
    importDamaged("Text.rtf", R"({\rtf1\ansi\ansicpg1252\uc1 Kr\'e4ne \u8222?heben\u-10179?\u-8704?\par\par)"
                              R"({\pict\bin4 {}{}}{\*\fremd x}{\v0 # Ende\line}\uc2\u228 ab})");
}

TEST(MutatedInput, PlainText)
{
    importDamaged("Text.txt", "# Anfang\r\nAm Hafen 🚢\r\n\r\n#\nDie Kräne heben.\n");
    importDamaged("Text.txt", QByteArray::fromHex("fffe 2300 4100 0a00 e400 3dd8 a2de 0a00 0a00 4200"));
}

TEST(MutatedInput, ModelAnswer)
{
    const QByteArray answer = "<think>[1]</think>```json\n"
                              R"({"abschnitte":[{"szene":"Anfang","text":"Am \"Hafen\" \u00e4.","begruendung":"kurz"},)"
                              R"({"id":2,"neu":"Die Kräne."}],"prompt":"calm piano"})"
                              "\n```";
    forEachMutation(answer, textsPerReader, [](const QByteArray& damaged) {
        // The answer names one section by its title and the other by a number. Whatever the damage
        // makes of them, only the names asked for may come out.
        const QStringList asked{"Anfang", "Mitte"};
        const Suggestions suggestions = LektoratParser::parse(damaged, asked).value_or(Suggestions());
        for (const auto& [id, suggestion] : suggestions.asKeyValueRange()) {
            EXPECT_TRUE(asked.contains(id));
            EXPECT_NE(suggestion.text, "");
            WordDiff::summary("Am Hafen.", suggestion.text);
        }
        // An idea with an empty text must never come out, however little the damage has left.
        EXPECT_NE(MusicIdea::parse(damaged), QString());
    });
}

} // namespace
} // namespace velisto
