/*
 * Runs an editing round against a local Ollama substitute: the program sends the script with
 * stills of the film, suggestions are accepted and written to the script file, and undo restores
 * it. Every stage is awaited before the next, since asking and writing go on in the background.
 */
#include "base/Json.h"
#include "base/Paths.h"
#include "support/LoopbackOllama.h"
#include "support/ModelFixture.h"
#include "support/RunningProgram.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

QImage stillIn(const QJsonValue& encoded)
{
    return QImage::fromData(QByteArray::fromBase64(encoded.toString().toUtf8()), "JPEG");
}

TEST(Lektorat, SendsStillsOfTheFilmWritesAcceptedTextsBackAndUndoesThat)
{
    const TestFolder folder;
    const QString script = folder.write("Hafen/sprechertext.json", compactJson(listToJson(sampleScript())));
    media::writeFilm(folder / "Hafen/film.mp4", {.seconds = 16, .size = {960, 540}, .frameRate = "10"});
    folder.write("Hafen/velisto.json", R"({"video": "film.mp4"})");
    const LoopbackOllama ollama({"vision"});
    RunningProgram program(
        {.project = folderOf(script),
         .settings = {{"ai.ollamaURL", ollama.url().toString()}, {"ai.ollamaModel", LoopbackOllama::model}}});
    program.awaitShown("Zeitquelle Video");

    program.press("ctrl+l");

    ASSERT_TRUE(waitUntil([&] { return !ollama.questions().isEmpty(); }));
    const QJsonArray stills = ollama.questions().first().value("images").toArray();
    // At 10 frames a second, a section from 1 to 5 s gives 2.2 and 3.8 s, hence frames 22 and 38.
    const QList<int> frames{22, 38, 72, 88, 132, 148}; // At 30 % and 70 % of each section.
    ASSERT_EQ(stills.size(), frames.size());
    for (qsizetype i = 0; i < frames.size(); ++i) {
        // 960 by 540 is scaled down by 0.8, which keeps the proportions.
        EXPECT_EQ(stillIn(stills[i]).size(), QSize(768, 432));
        EXPECT_NEAR(media::frameNumberOf(stillIn(stills[i])), frames[i], 2);
    }

    Script edited = sampleScript();
    for (Segment& section : edited)
        section.text.prepend("Neu: ");
    program.awaitShown(".* 3 Vorschläge");
    program.click("Alle übernehmen");
    program.click("3 in den Sprechertext schreiben");
    ASSERT_TRUE(waitUntil([&] { return Segment::load(script) == edited; }));
    // The text from before the writing is kept beside the script under its own name.
    EXPECT_EQ(Segment::load(folder / "Hafen/sprechertext.vorher.json"), sampleScript());

    program.press("ctrl+alt+z");

    EXPECT_TRUE(waitUntil([&] { return Segment::load(script) == sampleScript(); }));
    EXPECT_EQ(program.terminate(), 0);
}

} // namespace
} // namespace velisto
