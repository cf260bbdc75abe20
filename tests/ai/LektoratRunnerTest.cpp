/*
 * Runs whole jobs against a loopback server that plays Ollama and notes each batch as its number
 * of proposals or its error. The tests script the first replies, then compare the outcomes with
 * the requests that the server has recorded. Without a film the sections go out in fours, with one
 * in threes.
 */
#include "ai/LektoratRunner.h"

#include "ai/LektoratSession.h"
#include "ai/OllamaClient.h"
#include "support/LoopbackOllama.h"
#include "support/Support.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

using Reply = LoopbackServer::Reply;
using testing::ElementsAre;

class LektoratRunnerTest : public testing::Test {
protected:
    /// Over one-second sections "0", "1" …; each batch as its number of proposals, or its error.
    QStringList run(int sectionCount, const QString& film = {})
    {
        Script script;
        for (int i = 0; i < sectionCount; ++i)
            script.append({QString::number(i), i * 1.0, i + 1.0, "Text", {}});
        QStringList outcomes;
        const auto note = [&](const LektoratRunner::BatchResult& batch) {
            outcomes.append(batch.error.value_or(QString::number(batch.suggestions.size())));
        };
        // The run has ended when this returns, so the callback may refer to locals.
        LektoratRunner::run(OllamaClient(server.url(), "m"), {LektoratSession::inputs(script), 16, "", film}, note,
                            stop.get_token());
        return outcomes;
    }

    /// The first requests get these replies, later ones a proper answer.
    void beginWith(const QList<Reply>& replies)
    {
        // The counter is shared, so copies of the handler go on counting together. Past the end of
        // the list, value() gives the proper answer built from the request at hand.
        server.on("/api/chat", [replies, count = std::make_shared<int>()](const LoopbackServer::Request& request) {
            return replies.value((*count)++, LoopbackOllama::edits(request));
        });
    }

    QList<qsizetype> stillCounts() const
    {
        QList<qsizetype> counts;
        for (const QJsonObject& question : server.questions())
            counts.append(question["images"].toArray().size());
        return counts;
    }

    QString film(double seconds) const { return media::writeFilm(folder / "film.mp4", {.seconds = seconds}); }

    TestFolder folder;
    LoopbackOllama server{{"vision"}};
    std::stop_source stop;
};

TEST_F(LektoratRunnerTest, AnUnusableAnswerGetsOneRetryAndAnyFailureEndsOnlyItsBatch)
{
    // Two replies go to the first batch, two to the second and one each to the third and fourth:
    // only an unusable answer is asked for again, not a broken connection or a body without JSON.
    // The fifth batch, section 17 alone, gets the proper answer.
    beginWith({LoopbackOllama::says("Hm"), LoopbackOllama::says(R"({"1":"nur dieser"})"), LoopbackOllama::says("Hm"),
               LoopbackOllama::says("Hallo"), Reply::cutOff("{\"message\":{}}"), Reply::text("<html>")});

    EXPECT_THAT(run(17),
                ElementsAre("1", "Die Antwort der KI war kein brauchbares JSON (Hallo).",
                            "Die Verbindung zum Server wurde unterbrochen.", "Unerwartete Antwort: kein JSON", "1"));
    EXPECT_EQ(server.requests("/api/chat")[0].body, server.requests("/api/chat")[1].body);
}

TEST_F(LektoratRunnerTest, SendsTheStillsThatTheFilmHasInSmallerBatches)
{
    EXPECT_THAT(run(7, film(4)), ElementsAre("3", "3", "1"));

    // Each one-second section wants a still from its middle. The film ends at 4 s, so of the
    // second batch only 3.5 s can be had, and of the third nothing.
    EXPECT_THAT(stillCounts(), ElementsAre(3, 1, 0));
    const QJsonValue third = server.questions()[0].value("images")[2];
    // The third still is taken at 2.5 s, frame 75 of 30 a second, give or take what the JPEG may
    // blur.
    EXPECT_NEAR(media::frameNumberOf(QImage::fromData(QByteArray::fromBase64(third.toString().toUtf8()))), 75, 6);
}

TEST_F(LektoratRunnerTest, GoesOnWithoutStillsOnceTheyMayHaveCausedAFailure)
{
    beginWith({LoopbackOllama::says("Hm"), Reply::text("", 500)});

    EXPECT_THAT(run(5, film(5)), ElementsAre("3", "2"));

    // The first batch asks twice with its stills and a third time without. The second batch leaves
    // them out from the start, although the film covers its sections.
    EXPECT_THAT(stillCounts(), ElementsAre(3, 3, 0, 0));
    EXPECT_FALSE(server.questions()[2].value("content").toString().contains("standbilder"));
}

TEST_F(LektoratRunnerTest, AfterAStopNothingMoreIsAskedOrReported)
{
    // The reply never comes, so the run can return only by noticing the stop while it waits.
    server.on("/api/chat", [this](const LoopbackServer::Request&) {
        stop.request_stop();
        return Reply::hang();
    });

    EXPECT_TRUE(run(7, film(2)).isEmpty());
    EXPECT_EQ(server.questions().size(), 1);
}

} // namespace
} // namespace velisto
