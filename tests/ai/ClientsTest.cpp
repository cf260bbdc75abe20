/*
 * Checks three AI clients by what they send and what they make of the answer. The HTTP clients
 * talk to a loopback server: a test scripts the replies for a path, calls the client and then
 * reads the recorded requests. The Apple client runs on a toy model file instead. Failures are
 * compared by their German descriptions, so a change of wording in a client has to be made here
 * too. Some tests also bound time and memory, the latter only where `peaksTellWhatIsHeld` is true.
 */
#include "ai/AppleClient.h"
#include "ai/ClaudeClient.h"
#include "ai/OllamaClient.h"
#include "base/Json.h"
#include "support/LoopbackOllama.h"
#include "support/Support.h"
#include "support/ToyLanguageModel.h"

#include <QElapsedTimer>

namespace velisto {
namespace {

using Reply = LoopbackServer::Reply;

// The stills are short words in place of pictures, since the clients pass on the bytes without
// looking into them; the expected requests hold them in Base64.
const AIRequest withStills{"Regeln", "Frage", {"eins", "zwei"}, {{"type", "object"}}};
const AIRequest textOnly{"Regeln", "Frage", {}, {{"type", "object"}}};

QByteArray normalized(const QByteArray& json)
{
    // Lets the expected JSON be laid out over several lines and still be compared byte for byte
    // with the compact body that was sent.
    return compactJson(parseJson(json));
}

/// The answer, or the description of the failure.
QString outcome(const Result<QString>& result)
{
    // For calls that ought to succeed: if one fails, its description shows up in the message of
    // the test.
    return result ? *result : result.error().description;
}

TEST(OllamaClient, SendsTheChatWithStillsAndSwitchesThinkingOff)
{
    LoopbackOllama server({"vision", "thinking"});
    server.on("/api/chat", LoopbackOllama::says("Antwort"));
    const OllamaClient client(server.url(), "m");

    EXPECT_EQ(outcome(client.complete(withStills, {})), "Antwort");

    EXPECT_EQ(server.requests("/api/show").at(0).body, R"({"model":"m"})");
    EXPECT_EQ(server.requests("/api/chat").at(0).body, normalized(R"({
        "model": "m", "stream": false, "think": false, "format": {"type": "object"},
        "options": {"temperature": 0.3, "num_ctx": 16384},
        "messages": [{"role": "system", "content": "Regeln"},
                     {"role": "user", "content": "Frage", "images": ["ZWlucw==", "endlaQ=="]}]})"));
}

TEST(OllamaClient, AsksOnceMoreWithoutTheSchemaWhenTheServerCannotKeepToOne)
{
    LoopbackServer server;
    // Three replies serve four requests. The first call meets a 501, asks again without the schema
    // and accepts an empty answer. The second meets a 501 on both tries, as the last reply is
    // repeated, and reports it.
    server.on("/tunnel/api/chat", {Reply::text("", 501), LoopbackOllama::says(""), Reply::text("nein", 501)});
    const OllamaClient client(server.url("/tunnel"), "m");

    EXPECT_EQ(client.complete(textOnly, {}), QString());
    EXPECT_EQ(errorOf(client.complete(textOnly, {})), "Fehler 501: nein");

    const auto requests = server.requests("/tunnel/api/chat");
    // Stops the test here if the count is wrong, because the lines below index into the list.
    ASSERT_EQ(requests.size(), 4);
    EXPECT_TRUE(requests[0].json().contains("format"));
    EXPECT_EQ(requests[1].json().keys(), QStringList({"messages", "model", "options", "stream"}));
    EXPECT_FALSE(requests[1].body.contains("images"));
}

TEST(OllamaClient, DescribesBadAnswersInTheServersOwnWords)
{
    // The server's `error` may be an object with a `message` or a plain string. An object without
    // a message is shown as the whole body, and a body of 1000 characters is cut to 300.
    const std::pair<Reply, QString> cases[] = {
        {Reply::text("[]"), "Unerwartete Antwort: kein JSON"},
        {Reply::text(R"({"message":{"content":1}})"), "Unerwartete Antwort: ohne message.content"},
        {Reply::text(R"({"error":{"message":"falsch"}})", 401), "Fehler 401: falsch"},
        {Reply::text(R"({"error":"fehlt"})", 404), "Fehler 404: fehlt"},
        {Reply::text(R"({"error":{}})", 400), R"(Fehler 400: {"error":{}})"},
        {Reply::text(QByteArray(1000, 'x'), 500), "Fehler 500: " + QString(300, 'x')},
        {Reply::text(QByteArray(299, 'x') + "ü", 500), "Fehler 500: "},
    };
    LoopbackOllama server;
    for (const auto& [reply, description] : cases) {
        server.on("/api/chat", reply);
        EXPECT_EQ(errorOf(OllamaClient(server.url(), "m").complete(textOnly, {})), description);
    }
}

TEST(OllamaClient, TheCheckSaysWhatIsInstalledAndWhatItCanDo)
{
    LoopbackOllama server({"vision"});
    // The entry without a name is passed over. Names are matched and sorted with regard to case,
    // so "A" is missing although "a" is there, and "Z" comes first.
    server.on("/api/tags", Reply::text(R"({"models":[{"name":"b"},{"size":1},{"name":"a"},{"name":"Z"}]})"));
    const auto check = [&](const char* model) { return outcome(OllamaClient(server.url(), model).check({})); };

    EXPECT_EQ(check("a"), "Ollama erreichbar, „a“ ist da und kann Bilder ansehen.");
    EXPECT_EQ(check("A"), "Ollama läuft, aber das Modell „A“ ist nicht installiert. Vorhanden: Z, a, b");
    // An unreadable answer about the abilities of the model does not fail the check; the model
    // then counts as one for text only.
    server.on("/api/show", Reply::garbage());
    EXPECT_EQ(check("a"), "Ollama erreichbar, „a“ ist da (nur Text).");
    const QString notOllama = "Unter " + server.url().toDisplayString()
                              + " antwortet nicht Ollama, sondern ein anderer Server. Stimmt die Adresse?";
    // Valid JSON of the wrong shape and a web page have to end in the same description.
    server.on("/api/tags", Reply::text("[]"));
    EXPECT_EQ(check("a"), notOllama);
    server.on("/api/tags", Reply::text("<!DOCTYPE html><html><body>Willkommen</body></html>"));
    EXPECT_EQ(check("a"), notOllama);
}

TEST(OllamaClient, TheListOfModelsIsBoundedWhateverTheServerSends)
{
    LoopbackOllama server;
    const qint64 before = peakMegabytes();
    const QByteArray start = R"({"models":[)";
    const QByteArray entry = R"({"name":"endlos"},)";
    for (const bool compressed : {false, true}) {
        // The reply opens a list and repeats the entry without end, so the client has to stop
        // reading on its own account.
        server.on("/api/tags", Reply::endless(start, entry, compressed));
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(errorOf(OllamaClient::models(server.url(), {})), OllamaClient::notOllama(server.url()).description)
            << compressed;
        // Unpacked, a compressed answer comes as a trickle of a few MB a second and ends only with the time-out:
        // as it is, it reaches the bound of its size at once.
        EXPECT_LT(took.elapsed(), 5000) << compressed;
        if (peaksTellWhatIsHeld) {
            EXPECT_LT(peakMegabytes() - before, 100) << compressed;
        }
    }

    // A dense list just within the bound of 16 MB: a million tiny entries, each a tree of its own if parsed whole.
    server.on("/api/tags",
              Reply::text(R"({"models":[)" + QByteArray(R"({"name":"x"},)").repeated(1'290'000) + R"({"name":"y"}]})"));
    // 1,290,000 entries of 13 bytes with the 25 bytes around them make 16,770,025, about 7,000
    // less than 16 * 1024 * 1024. The model asked for stands last, so the check has to read to the
    // end.
    const qint64 beforeDense = peakMegabytes();
    EXPECT_EQ(outcome(OllamaClient(server.url(), "y").check({})), "Ollama erreichbar, „y“ ist da (nur Text).");
    if (peaksTellWhatIsHeld) {
        EXPECT_LT(peakMegabytes() - beforeDense, 150);
    }

    // Many models, and one with a name that no model has, which sorting would put first.
    QJsonArray many;
    // Padding to six digits makes the order of the letters that of the numbers: 42 becomes
    // "modell-000042". The expected first and last names rest on this.
    for (int i = 0; i < 450'000; ++i)
        many.append(QJsonObject{{"name", QString("modell-%1").arg(i, 6, 10, QChar('0'))}});
    many.append(QJsonObject{{"name", QString(OllamaClient::longestName + 1, 'a')}});
    server.on("/api/tags", Reply::json({{"models", many}}));
    const Result<QStringList> listed = OllamaClient::models(server.url(), {});
    ASSERT_TRUE(succeeded(listed));
    ASSERT_EQ(listed->size(), OllamaClient::mostModels);
    EXPECT_EQ(listed->first(), "modell-000000");
    EXPECT_EQ(listed->last(), QString("modell-%1").arg(OllamaClient::mostModels - 1, 6, 10, QChar('0')));

    // The check still finds a model beyond those that the list shows, and names no more than it.
    const auto check = [&](const char* model) { return outcome(OllamaClient(server.url(), model).check({})); };
    EXPECT_EQ(check("modell-449999"), "Ollama erreichbar, „modell-449999“ ist da (nur Text).");
    const QString missing = check("fehlt");
    EXPECT_TRUE(missing.endsWith(", " + listed->last() + ", …")) << missing.right(80).toStdString();
    // A listed name takes 13 characters and its separator 2, so 20 for each leaves room for the
    // sentence around them but not for the whole list.
    EXPECT_LT(missing.size(), 20 * OllamaClient::mostModels);
}

TEST(OllamaClient, ReadsTheNamesInTheListAsJsonHasThem)
{
    LoopbackOllama server;
    const auto listed = [&](const QByteArray& body) {
        server.on("/api/tags", Reply::text(body));
        const Result<QStringList> names = OllamaClient::models(server.url(), {});
        return names ? names->join('|') : names.error().description;
    };
    // Only a string called `name` directly in an object of the `models` list counts. Those further
    // out, deeper or in a nested list are ignored, as are numbers, and the escapes are resolved
    // before sorting.
    EXPECT_EQ(listed(R"( {"name": "oben", "models": [{"name": "b\u00e4r", "x": {"name": "tiefer"}}, {"name": 1},
                      "text", [{"name": "in einer Liste"}], {"name": "a\"b", "size": 1e3, "ok": true, "n": null}]} )"),
              R"(a"b|bär)");
    const QString notOllama = OllamaClient::notOllama(server.url()).description;
    // Cut off, followed by more, without a comma, with a bare word, and nested 100,000 deep. The
    // deep ones are balanced, so it is the depth that must be refused, before it can exhaust the
    // stack.
    for (const QByteArray& broken : {QByteArray(R"({"models":[{"name":"a"})"), QByteArray(R"({"models":[]} x)"),
                                     QByteArray(R"({"models":[{"name":"a" "b"}]})"), QByteArray(R"({"models":[nix]})"),
                                     QByteArray(100'000, '[') + QByteArray(100'000, ']'),
                                     "{\"models\":" + QByteArray(100'000, '[') + QByteArray(100'000, ']') + "}"})
        EXPECT_EQ(listed(broken), notOllama) << broken.left(40).data();
}

TEST(AIClients, AnAnswerLongerThanItsRequestCanNeedFails)
{
    AIRequest request = textOnly;
    request.longestAnswer = 100;
    LoopbackOllama ollama;
    LoopbackServer claude;
    const auto claudeSays = [](const QString& text) {
        return Reply::json({{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}}});
    };
    // One row for each service: how to script a reply, how to wrap a text as its answer, how to
    // ask, and the failure expected. The lambdas hold references to the servers and the request,
    // which therefore stand before the table.
    struct Service {
        std::function<void(const Reply&)> answers;
        std::function<Reply(const QString&)> says;
        std::function<Result<QString>()> ask;
        QString tooLong;
    };
    const Service services[] = {
        {[&](const Reply& reply) { ollama.on("/api/chat", reply); }, LoopbackOllama::says,
         [&] { return OllamaClient(ollama.url(), "m").complete(request, {}); },
         "Die Antwort von Ollama ist zu lang geworden."},
        {[&](const Reply& reply) { claude.on("/v1/messages", reply); }, claudeSays,
         [&] { return ClaudeClient("sk-test-0123456789", "m", claude.url("/v1")).complete(request, {}); },
         "Die Antwort von Claude ist zu lang geworden."},
    };
    for (const Service& service : services) {
        // 100 characters but 101 bytes in UTF-8: the limit of 100 counts characters, so this still
        // passes, while 101 letters do not.
        service.answers(service.says(QString(99, 'a') + "ä"));
        EXPECT_EQ(service.ask(), QString(99, 'a') + "ä");
        service.answers(service.says(QString(101, 'a')));
        EXPECT_EQ(errorOf(service.ask()), service.tooLong);
        // Millions of words, within the bound of any answer, are turned away before they are read.
        service.answers(service.says(QString("Wort ").repeated(2'900'000)));
        // Read after the reply has been built, so that the test's own copies of its 5 * 2,900,000
        // = 14,500,000 characters are not put down to the client.
        const qint64 before = peakMegabytes();
        EXPECT_EQ(errorOf(service.ask()), service.tooLong);
        if (peaksTellWhatIsHeld) {
            EXPECT_LT(peakMegabytes() - before, 20);
        }
    }
}

class ClaudeClientTest : public testing::Test {
protected:
    // Has to stand before `client`, whose initializer asks it for the address. Each test gets a
    // fixture of its own, so the recorded requests begin empty.
    LoopbackServer server;
    const ClaudeClient client{"sk-test-0123456789", "m", server.url("/v1")};
};

TEST_F(ClaudeClientTest, SendsStillsBeforeTheTextAndJoinsTheTextBlocks)
{
    // The two text blocks are joined with nothing between them, and the thinking block is left out
    // although it has a text.
    server.on("/v1/messages", Reply::text(R"({"content":[{"type":"text","text":"Ant"},{"type":"thinking","text":"hm"},
                                                         {"type":"text","text":"wort"}]})"));

    EXPECT_EQ(outcome(client.complete(withStills, {})), "Antwort");

    const LoopbackServer::Request sent = server.requests().at(0);
    EXPECT_EQ(sent.headers["x-api-key"], "sk-test-0123456789");
    EXPECT_EQ(sent.headers["anthropic-version"], "2026-10-21");
    EXPECT_EQ(sent.headers["anthropic-beta"], "server-side-fallback-2026-07-01");
    EXPECT_EQ(sent.body, normalized(R"({
        "model": "m", "max_tokens": 16000, "system": "Regeln", "fallbacks": "default",
        "output_config": {"effort": "medium", "format": {"type": "json_schema", "schema": {"type": "object"}}},
        "messages": [{"role": "user", "content": [
            {"type": "image", "source": {"type": "base64", "media_type": "image/jpeg", "data": "ZWlucw=="}},
            {"type": "image", "source": {"type": "base64", "media_type": "image/jpeg", "data": "endlaQ=="}},
            {"type": "text", "text": "Frage"}]}]})"));
}

TEST_F(ClaudeClientTest, ReportsFailuresWithoutEverGivingTheKeyAway)
{
    // The target of the redirect below. That it has received nothing in the end shows that neither
    // the request nor the key went there.
    const LoopbackServer stranger;
    // A refusal counts even when text comes with it, and a key that the server repeats in its
    // message is replaced by asterisks.
    const std::pair<Reply, QString> cases[] = {
        {Reply::text(R"({"stop_reason":"refusal","content":[{"type":"text","text":"x"}]})"),
         "Claude hat die Anfrage abgelehnt."},
        {Reply::text(R"({"content":[{"type":"text","text":""}]})"), "Unerwartete Antwort: ohne Text"},
        {Reply::text(R"({"error":{"message":"sk-test-0123456789 is wrong"}})", 401), "Fehler 401: *** is wrong"},
        {Reply::redirect(stranger.url("/")), "Der Server leitet an eine Adresse weiter, der Velisto nicht folgt."},
    };
    for (const auto& [reply, description] : cases) {
        server.on("/v1/messages", reply);
        EXPECT_EQ(errorOf(client.complete(textOnly, {})), description);
    }
    EXPECT_TRUE(stranger.requests().isEmpty());
}

TEST_F(ClaudeClientTest, TheCheckNeedsAKeyAndNamesTheModel)
{
    const ClaudeClient keyless("", "m", server.url("/v1"));
    // Without a key both calls fail before anything is sent, which the empty list of requests
    // confirms.
    EXPECT_EQ(keyless.check({}), fail(AIError::noKey()));
    EXPECT_EQ(keyless.complete(textOnly, {}), fail(AIError::noKey()));
    EXPECT_TRUE(server.requests().isEmpty());

    // The replies are used in turn: the first names the model, the second does not, and the check
    // falls back to the model's identifier.
    server.on("/v1/models/m", {Reply::json({{"display_name", "Modell M"}}), Reply::json({})});
    EXPECT_EQ(outcome(client.check({})), "Schlüssel gültig, „Modell M“ verfügbar. Text und Bilder gehen an Anthropic.");
    EXPECT_TRUE(outcome(client.check({})).startsWith("Schlüssel gültig, „m“"));
}

TEST(AppleClient, AnswersThroughTheRealEngineOnceTheModelFileIsThere)
{
    const AppleClient client;
    EXPECT_TRUE(
        errorOf(client.check({})).startsWith("Das Systemmodell ist nicht bereit (die Datei „system.gguf“ fehlt"));
    // While the file is missing, `complete` gives the same failure as `check`.
    EXPECT_EQ(client.complete(textOnly, {}), client.check({}));

    // Has to come after the checks above, as it puts the file in place. The same client then finds
    // it, so it must look anew at each call.
    const ToyLanguageModel model({.answer = R"({"gruß": "Grüß dich"})"});
    EXPECT_EQ(outcome(client.check({})), "Das Systemmodell ist bereit (nur Text, kleiner Kontext).");
    // The stills do not make a request fail, even though this model takes text only.
    EXPECT_EQ(outcome(client.complete(withStills, {})), R"({"gruß": "Grüß dich"})");
    EXPECT_EQ(AppleClient::instructions(withStills),
              "Regeln\n\nAntworte ausschließlich mit JSON nach diesem Schema:\n{\"type\":\"object\"}");
}

TEST(AppleClient, SaysWhyAModelGivesNoAnswer)
{
    // A context of 200 is too short for the request itself. One of 320 takes it, but an answer
    // that never ends runs out of room. The last model has a chat template that the client does
    // not know.
    const std::pair<ToyLanguageModel::Traits, QString> cases[] = {
        {{.answer = "Hallo", .contextLength = 200}, "Der Text ist zu lang für den Kontext des Systemmodells."},
        {{.answer = "Hallo", .repeatsForever = true, .contextLength = 320},
         "Die Antwort des Systemmodells ist zu lang geworden."},
        {{.answer = "Hallo", .chatTemplate = "{{ fremd }}"},
         "Das Systemmodell hat kein Chat-Format, das Velisto kennt."},
    };
    for (const auto& [traits, description] : cases) {
        const ToyLanguageModel model(traits);
        EXPECT_EQ(errorOf(AppleClient().complete(textOnly, {})), description);
    }

    const ToyLanguageModel model({.answer = "Hallo"});
    std::stop_source source;
    // Stopped before the call begins, so the result has to be the cancellation and not the answer
    // that the model has ready.
    source.request_stop();
    EXPECT_EQ(AppleClient().complete(textOnly, source.get_token()), fail(Error::cancelled()));
    // The file is still there but cut short, which must be reported as a failure to load and not
    // as a missing file. It comes last because the model is of no use afterwards.
    ASSERT_TRUE(QFile::resize(ToyLanguageModel::path(), 20'000));
    EXPECT_TRUE(errorOf(AppleClient().complete(textOnly, {})).startsWith("Das Systemmodell ließ sich nicht laden"));
}

} // namespace
} // namespace velisto
