/*
 * Puts a Transcriber to work on the real ParakeetRecognizer, on a model fetched from a loopback
 * server and on scripted recognisers. The two helpers turn its callbacks into return values by
 * waiting until an outcome has arrived, so the tests read as plain sequences. Tests that recognise
 * speech get the model from a spoken::InstalledModel or from their own download, and what a test
 * finds on disk at a given step is part of what it checks, so the order of steps matters.
 */
#include "recording/Transcriber.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "platform/inference/Inference.h"
#include "platform/inference/ParakeetRecognizer.h"
#include "recording/TakeBook.h"
#include "support/LoopbackServer.h"
#include "support/Speech.h"
#include "support/Support.h"

#include <QCryptographicHash>

namespace velisto {

namespace {

using ModelState = Transcriber::ModelState;
using Reply = LoopbackServer::Reply;

// Hands over a single file, so a successful list must hold its transcript for first() to take. If
// nothing arrives within 120 s, the expectation fails and value() then throws, which ends the test
// instead of returning an invented result.
Result<Transcript> transcribed(Transcriber& transcriber, const QString& file)
{
    std::optional<Result<QList<Transcript>>> outcome;
    transcriber.transcribe({file}, [&](const auto& transcripts) { outcome = transcripts; });
    EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, 120s));
    return outcome.value().map([](const QList<Transcript>& transcripts) { return transcripts.first(); });
}

// `lastPercent` keeps the latest progress report and is not reset here, so a caller that wants to
// judge one download has to zero it first.
Result<void> downloaded(Transcriber& transcriber, int& lastPercent)
{
    std::optional<Result<void>> outcome;
    transcriber.downloadModel([&](int percent) { lastPercent = percent; }, [&](const auto& done) { outcome = done; });
    EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    return outcome.value();
}

class RealTranscriber : public testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running. The members below are already
        // constructed at this point.
        if (!Inference::cpuIsSupported())
            GTEST_SKIP() << "this CPU cannot run the engine";
    }

    TestFolder folder;
    ParakeetRecognizer recognizer;
    // Declared after the recogniser that it is given, and therefore destroyed before it.
    Transcriber transcriber{recognizer};
};

} // namespace

TEST_F(RealTranscriber, FindsEveryWordOfALongTakeAtItsTime)
{
    const spoken::InstalledModel model;
    constexpr int repeats = 5; // More than one piece.
    // The length of one round in seconds, about 9.965. The fifth round is thus expected to start
    // at about 39.86 s.
    constexpr double period = 159'441 / 16'000.0;
    // sox counts the extra rounds, so "4" yields the five of `repeats`; the two have to change
    // together.
    runTool("sox", {spoken::sentenceFile(), "-r48000", "-b24", folder / "lang.wav", "repeat", "4"});

    const Result<Transcript> transcript = transcribed(transcriber, folder / "lang.wav");
    ASSERT_TRUE(succeeded(transcript));
    const QList<TimedWord> sentence = spoken::sentenceWords();
    // The loop below visits only the words that were found, so this comparison is what notices
    // missing ones.
    EXPECT_EQ(transcript->text, QStringList(repeats, TakeBook::join(sentence)).join(' '));
    for (qsizetype i = 0; i < transcript->words.size(); ++i) {
        // Splits the running index into round and place in the sentence: with 20 words in a
        // sentence, index 43 is word 3 of round 2, both counted from 0.
        const auto [round, word] = std::div(i, sentence.size());
        EXPECT_NEAR(transcript->words[i].start, round * period + sentence[word].start, 0.15) << i;
        EXPECT_NEAR(transcript->words[i].ende, round * period + sentence[word].ende, 0.15) << i;
    }
}

TEST_F(RealTranscriber, HearsNothingInSilenceOrInAMoment)
{
    const spoken::InstalledModel model;
    // At 44100 Hz these are 88200, 4851 and 441 samples. Each has to succeed with an empty
    // transcript rather than fail for being too short.
    for (const QString seconds : {"2", "0.11", "0.01"}) {
        runTool("sox", {"-n", "-r44100", folder / "still.wav", "trim", "0", seconds});
        EXPECT_EQ(transcribed(transcriber, folder / "still.wav"), Transcript()) << seconds;
    }
}

TEST_F(RealTranscriber, SaysWhatIsWrongWithTheModelOrTheFile)
{
    // Has to come before the model is installed below, because it wants the error for a missing
    // one.
    EXPECT_THAT(errorOf(transcribed(transcriber, spoken::sentenceFile())).toStdString(),
                testing::StartsWith("Das deutsche Sprachmodell fehlt."));

    const spoken::InstalledModel model;
    EXPECT_EQ(errorOf(transcribed(transcriber, folder.write("text.wav", "kein Ton"))),
              "Spracherkennung fehlgeschlagen: Die Datei ist keine lesbare Tondatei.");

    // The transcriber has already been called while the good model was in place, and must still
    // notice that the file has changed. From here on no step can count on a working model.
    ASSERT_TRUE(succeeded(writeFile(OwnFolders{}, model.path, "kein Modell")));
    EXPECT_TRUE(errorOf(transcribed(transcriber, spoken::sentenceFile())).contains("ist unlesbar"));

    // The file still exists but may no longer be opened, which has to be told apart from a missing
    // and from an unreadable model.
    QFile::setPermissions(model.path, {});
    EXPECT_EQ(transcribed(transcriber, spoken::sentenceFile()).error(), Transcriber::Problem::denied());
}

TEST_F(RealTranscriber, InstallsOnlyAWholeAndGenuineDownload)
{
    const QByteArray model = contentsOf(spoken::modelFile());
    const QByteArray hash = QCryptographicHash::hash(model, QCryptographicHash::Sha256).toHex();
    LoopbackServer server;
    // Expects the size and hash of the genuine model, so each reply below is measured against
    // these.
    ParakeetRecognizer fetching({server.url("/modell"), model.size(), hash});
    Transcriber downloader(fetching);
    const QDir models(folderOf(Inference::userModelPath("speech-de.bin")));
    int percent = 0;

    // The second and third replies miss the size by one byte, one short and one over. The fourth
    // has the right size and a wrong first byte, so only the hash can give it away.
    for (const Reply& reply : {Reply::cutOff(model), Reply::text(model.chopped(1)), Reply::text(model + 'x'),
                               Reply::text('x' + model.sliced(1)), Reply::text("fort", 404)}) {
        server.on("/modell", reply);
        EXPECT_TRUE(errorOf(downloaded(downloader, percent)).startsWith("Das Sprachmodell ließ sich nicht laden: "));
        // Hidden files count too, so a partial download left behind under a dotted name would also
        // be noticed.
        EXPECT_TRUE(models.isEmpty(QDir::Files | QDir::Hidden));
        EXPECT_EQ(downloader.modelState(), ModelState::downloadable);
    }

    server.on("/modell", Reply::redirect(server.url("/spiegel")));
    server.on("/spiegel", Reply::text(model));
    // Without this reset, a 100 left over from a failed attempt could pass for the progress of
    // this one.
    percent = 0;
    ASSERT_TRUE(succeeded(downloaded(downloader, percent)));
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(transcribed(downloader, spoken::sentenceFile())->text, TakeBook::join(spoken::sentenceWords()));
    // Removes the downloaded model, since a test that expects none would otherwise find it.
    EXPECT_TRUE(QDir(models).removeRecursively());
}

TEST(Transcriber, FallsBackOnAnOlderRecogniserWhereThereIsOne)
{
    ScriptedRecognizer current;
    ScriptedRecognizer older;
    // Entered under the bare file name, although the tests ask for "/a.wav".
    older.words["a.wav"] = {{"alt", 0, 1}};
    Transcriber transcriber(current);

    current.currentState = ModelState::unavailable;
    EXPECT_EQ(transcriber.modelState(), ModelState::unavailable);
    EXPECT_EQ(transcribed(transcriber, "/a.wav").error(), Transcriber::Problem::unsupported());
    // Even a recogniser that can't be used has to be released after the attempt.
    ASSERT_TRUE(waitUntil([&] { return current.releases == 1; }));

    ScriptedRecognizer withOlder;
    withOlder.older = &older;
    Transcriber fallingBack(withOlder);
    // An unavailable recogniser is hidden behind the older one and reported as ready. A
    // downloadable one is still reported as such, yet the older one does the work in both cases.
    for (const auto& [state, reported] : {std::pair(ModelState::unavailable, ModelState::ready),
                                          std::pair(ModelState::downloadable, ModelState::downloadable)}) {
        withOlder.currentState = state;
        EXPECT_EQ(fallingBack.modelState(), reported);
        EXPECT_EQ(transcribed(fallingBack, "/a.wav"), (Transcript{"alt", {{"alt", 0, 1}}}));
    }
}

TEST(Transcriber, DoesNotWaitForARecognitionWhenItEnds)
{
    ScriptedRecognizer recognizer;
    // The recognition is still held when the test ends and the transcriber is destroyed. A
    // destructor that waited for it would hang here, and a late callback would count as a failure.
    recognizer.isHeld = true;
    Transcriber transcriber(recognizer);
    transcriber.transcribe({"/a.wav"}, [](const auto&) { ADD_FAILURE(); });
    ASSERT_TRUE(waitUntil([&] { return recognizer.recognitions == 1; }));
}

} // namespace velisto
