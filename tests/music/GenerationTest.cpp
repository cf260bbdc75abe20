/*
 * Runs both music clients against servers on the local machine and checks the request they send,
 * the steps they report, the file they save and the text they fail with. The fixture holds one
 * order, one list of steps and one folder, which the calls of a test share. The server for fal is
 * made by each test and passed to atFal, while the one for ElevenLabs is a member that keeps its
 * requests from call to call. The piece is a real MP3, because an answer without playable sound is
 * refused.
 */
#include "music/ElevenLabsMusic.h"
#include "music/FalClient.h"
#include "support/LoopbackFal.h"
#include "support/Support.h"

#include <QJsonArray>

namespace velisto {

using Reply = LoopbackServer::Reply;
using testing::ElementsAre;

class Generation : public testing::Test {
public:
    Result<QString> atFal(const LoopbackFal& fal, MusicModel model = MusicModel::elevenlabs, const QString& custom = {})
    {
        return FalClient{"geheim", fal.url("/"), 1ms}.generate(model, custom, order, status, {});
    }

    Result<QString> atElevenLabs(const Reply& reply)
    {
        // The new reply takes the place of the earlier one, so a test can call this several times
        // in a row against the same server.
        eleven.on("/v1/music", reply);
        return ElevenLabsMusic{"geheim", eleven.url("/v1/music")}.generate(ElevenLabsMusic::Model::v2, order, status,
                                                                           {});
    }

    // One second of a sine tone, written by ffmpeg to its standard output. Members are initialised
    // from top to bottom, so the folder has to stand before the order that uses it.
    const QByteArray piece = runTool("ffmpeg", {"-f", "lavfi", "-i", "sine=d=1", "-f", "mp3", "-"});
    const TestFolder folder;
    // The length is 59.1 seconds and both services must be asked for 60'000 ms: it is rounded up,
    // since rounding to the nearest second would give 59'000 and a piece shorter than the film.
    const MusicOrder order{"ruhig", 59.1, folder / "Musik", "Stück"};
    QStringList steps;
    const MusicStatus status = [this](const QString& step) { steps.append(step); };
    LoopbackServer eleven;
};

TEST_F(Generation, GoesThroughTheQueueOfFalAndKeepsTheKeyAtItsOrigin)
{
    // The name of the order is already taken, so the piece has to move on to "Stück 2".
    folder.write("Musik/Stück.wav", "älter");
    const LoopbackFal fal(piece);

    EXPECT_EQ(atFal(fal), folder / "Musik/Stück 2.wav");
    EXPECT_EQ(contentsOf(folder / "Musik/Stück 2.wav"), piece);
    // The third step is compared by its first 23 characters, exactly the length of the expected
    // text, so that whatever follows it may vary.
    EXPECT_THAT(steps,
                ElementsAre("In der Warteschlange bei fal …", "In der Warteschlange bei fal (Platz 1) …",
                            testing::ResultOf([](const QString& s) { return s.left(23); }, "fal erzeugt die Musik …"),
                            "Lade die Musik …"));
    EXPECT_EQ(fal.requests().first().json(),
              (QJsonObject{{"prompt", "ruhig"}, {"music_length_ms", 60'000}, {"force_instrumental", true}}));
    for (const auto& request : fal.requests())
        EXPECT_EQ(request.headers["authorization"], "Key geheim") << request.path;
    // The file lies on a second server, another origin, and the key must not travel there.
    EXPECT_FALSE(fal.files.requests().first().headers.contains("authorization"));
}

TEST_F(Generation, EveryFailureAtFalSaysWhyAndLeavesNoFile)
{
    // Several answers below try to lead the client to this server. It must not receive a single
    // request.
    LoopbackServer stranger;
    const QString elsewhere = stranger.url("/x").toString();
    // The reason is only the beginning of the expected text. Where it is empty, any failure will
    // do, but it still has to be a failure.
    const struct {
        const char* path;
        Reply reply;
        const char* reason;
    } cases[] = {
        {LoopbackFal::submitPath, Reply::text("", 401), "fal lehnt den Schlüssel ab."},
        {LoopbackFal::submitPath, Reply::json({{"detail", QJsonArray{QJsonObject{{"msg", "zu lang"}}}}}, 422),
         "fal meldet Fehler 422: zu lang"},
        {LoopbackFal::submitPath, Reply::json({{"status_url", elsewhere}, {"response_url", elsewhere}}),
         "fal: unerwartete Antwort"},
        {"/status", Reply::redirect(elsewhere), ""},
        {"/status", Reply::json({{"status", "COMPLETED"}, {"error", "gescheitert"}}), "fal: gescheitert"},
        {"/result", Reply::json({{"audio", QJsonObject{{"url", "file:///etc/passwd"}}}}), "fal hat keine Audiodatei"},
        {"/stueck.wav", Reply::text(""), "fal hat keine Audiodatei"},
        {"/stueck.wav", Reply::text("weg", 404), "fal meldet Fehler 404"},
        {"/stueck.wav", Reply::text("<html>Wartung</html>"), "Die Datei enthält keinen abspielbaren Ton."},
        {"/stueck.wav", Reply::cutOff(piece), ""},
    };
    for (const auto& [path, reply, reason] : cases) {
        // A new server for each case, so that exactly one answer differs from a successful run.
        LoopbackFal fal(piece);
        // The table does not say which of the two servers owns a path, so both get the reply.
        fal.on(path, reply);
        fal.files.on(path, reply);
        const Result<QString> outcome = atFal(fal);
        EXPECT_TRUE(!outcome && errorOf(outcome).startsWith(reason)) << path << ": " << errorOf(outcome);
        // Checked after every case, because a download that breaks off or turns out to be a web
        // page must not leave a partial file either.
        EXPECT_THAT(folder.entries("Musik"), ElementsAre());
    }
    EXPECT_TRUE(stranger.requests().isEmpty());
}

TEST_F(Generation, NeitherAModelEntryNorAnAnswerChoosesMoreThanItMay)
{
    LoopbackFal fal(piece);
    // Without spaces and slashes nothing remains of this entry. The next one would climb out of
    // its path with its dots. Both are refused before anything is sent.
    EXPECT_EQ(errorOf(atFal(fal, MusicModel::custom, " / ")), "fal: Kein Modell eingetragen.");
    EXPECT_EQ(errorOf(atFal(fal, MusicModel::custom, "a/../../admin")), "fal: Ungültige Modell-ID.");
    EXPECT_TRUE(fal.requests().isEmpty());
    // Read as an address, this entry would name another host. The 404 shows that it was taken as a
    // path and asked of the loopback server.
    EXPECT_EQ(errorOf(atFal(fal, MusicModel::custom, "//fremd.invalid/x?y#z")), "fal meldet Fehler 404");

    // Here the answer names the file in a plain "audio_url" instead of an "audio" object. The
    // ending .desktop must not reach the disk, so the piece is saved as .mp3.
    fal.on("/result", Reply::json({{"audio_url", fal.files.url("/start.desktop").toString()}}));
    fal.files.on("/start.desktop", Reply::text(piece));
    // The address of a model's web page, spaces and "playground" included, has to be reduced to
    // the model's ID.
    EXPECT_EQ(atFal(fal, MusicModel::custom, " https://fal.ai/models/fal-ai/elevenlabs/music/playground/"),
              folder / "Musik/Stück.mp3");
}

TEST_F(Generation, ElevenLabsAnswersWithThePieceOrItsReason)
{
    EXPECT_EQ(errorOf(atElevenLabs(Reply::json({{"detail", QJsonObject{{"message", "kein Abo"}}}}, 401))),
              "ElevenLabs lehnt den Schlüssel ab: kein Abo. Die Musik-API gibt es nur mit bezahltem Abo.");
    // Only a reason given as JSON is quoted. The plain body "kaputt" does not appear in the text.
    EXPECT_EQ(errorOf(atElevenLabs(Reply::text("kaputt", 500))), "ElevenLabs meldet Fehler 500");
    EXPECT_EQ(errorOf(atElevenLabs(Reply::text(""))), "ElevenLabs hat keine Audiodatei geliefert.");
    EXPECT_FALSE(atElevenLabs(Reply::cutOff(piece)));
    EXPECT_THAT(folder.entries("Musik"), ElementsAre());

    EXPECT_EQ(atElevenLabs(Reply::text(piece)), folder / "Musik/Stück.mp3");
    // The server still holds the requests of the failures above, so the last one is the one that
    // counts.
    EXPECT_EQ(eleven.requests().last().headers["xi-api-key"], "geheim");
    EXPECT_EQ(
        eleven.requests().last().json(),
        (QJsonObject{
            {"prompt", "ruhig"}, {"music_length_ms", 60'000}, {"model_id", "music_v2"}, {"force_instrumental", true}}));
}

TEST(MusicModels, AskForAndPromiseWhatEachCanDeliver)
{
    using namespace MusicModels;
    // Lengths are brought into the range of the model: 1000 seconds become 190, and NAN, which
    // compares as neither too small nor too large, must still end at 3.
    EXPECT_EQ(body(MusicModel::stableAudio, "x", 1000)["seconds_total"], 190);
    EXPECT_EQ(body(MusicModel::aceStep, "x", NAN)["duration"], 3);
    EXPECT_EQ(lengthNote(MusicModel::elevenlabs, 95), "1:35, so lang wie der Film");
    // 300 seconds are more than this model's 190, so the note promises 3:10 and a loop for the
    // rest.
    EXPECT_EQ(lengthNote(MusicModel::stableAudio, 300), "3:10, danach in Schleife");
    // 95 seconds begin a second minute, so the price is 2 × 0,80 $. The enormous length in the
    // next line stops at ten minutes, 10 × 0,80 $.
    EXPECT_EQ(costNote(MusicModel::elevenlabs, 95), "etwa 1,60 $ (0,80 $ je angefangene Minute)");
    EXPECT_EQ(costNote(MusicModel::elevenlabs, 1e300), "etwa 8,00 $ (0,80 $ je angefangene Minute)");
}

} // namespace velisto
