/*
 * Sends requests to a LoopbackServer through Http::send and Http::download, then checks both the
 * result and what the server recorded. A test registers its replies by path before it sends. An
 * error status such as 401 still counts as an answer, with a body to read, while a timeout, a
 * broken connection, an oversized body or a refused redirect makes the result itself fail.
 */
#include "platform/net/Http.h"

#include "base/Job.h"
#include "support/LoopbackServer.h"
#include "support/Support.h"

namespace velisto {
namespace {

using Reply = LoopbackServer::Reply;

// Header name, secret and prefix: the header goes out as "Authorization: Key secret-0123456789".
// Only the middle part is blotted out of an answer, so "wrong key secret-0123456789" arrives as
// "wrong key ***".
const Http::Key key{"Authorization", "secret-0123456789", "Key "};

TEST(Http, PostsJsonAndHandsBackAnErrorAnswerWithoutTheKey)
{
    LoopbackServer server;
    server.on("/v1/a", Reply::text("wrong key secret-0123456789", 401));

    // The base ends in a slash and "a" is added to it, which has to give exactly "/v1/a": no other
    // path is registered here.
    const auto response = Http::send(
        {.url = Http::appending(server.url("/v1/"), "a"), .json = "{}", .key = key, .headers = {{"x-one", "1"}}}, {});

    ASSERT_TRUE(succeeded(response));
    EXPECT_EQ(response->status, 401);
    EXPECT_EQ(response->body, "wrong key ***");
    const LoopbackServer::Request sent = server.requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, "{}");
    EXPECT_EQ(sent.headers["content-type"], "application/json");
    EXPECT_EQ(sent.headers["authorization"], "Key secret-0123456789");
    EXPECT_EQ(sent.headers["x-one"], "1");
}

TEST(Http, TakesNeitherACompressedAnswerNorADemandForAPasswordForOneThatIsCutOff)
{
    const auto withField = [](const QByteArray& field, Reply reply) {
        // Puts the field right behind the status line, ahead of the other headers. The reply is
        // taken by value, so each call changes its own copy.
        reply.bytes.insert(reply.bytes.indexOf('\n') + 1, field + "\r\n");
        return reply;
    };
    LoopbackServer server;
    // Answers come uncompressed, because a few compressed bytes may unpack to gigabytes. A server that compresses
    // all the same is taken at its word: its bytes are the answer. (Qt puts the length before the compressed bytes.)
    const QByteArray packed = qCompress("{}").sliced(4);
    server.on("/packed", withField("Content-Encoding: deflate", Reply::text(packed)));
    // A Basic challenge invites a client to ask for a password and try again. The 401 and its body
    // have to come through all the same, as they do for Bearer.
    server.on("/basic", withField("WWW-Authenticate: Basic realm=\"x\"", Reply::text("nein", 401)));
    server.on("/bearer", withField("WWW-Authenticate: Bearer", Reply::text("nein", 401)));

    for (const auto& [path, status, body] : {std::tuple{"/packed", 200, packed},
                                             {"/basic", 401, QByteArray("nein")},
                                             {"/bearer", 401, QByteArray("nein")}}) {
        const auto response = Http::send({.url = server.url(path), .json = "{}", .key = key}, {});
        ASSERT_TRUE(succeeded(response)) << path;
        EXPECT_EQ(response->status, status);
        EXPECT_EQ(response->body, body);
    }
    // "identity" is the HTTP word for a body without any compression.
    EXPECT_EQ(server.requests("/packed").at(0).headers["accept-encoding"], "identity");
}

TEST(Http, DescribesEveryWayOfGettingNoAnswer)
{
    LoopbackServer server;
    server.on("/hang", Reply::hang());
    server.on("/cut", Reply::cutOff("0123456789"));
    server.on("/garbage", Reply::garbage());
    server.on("/long", Reply::text(QByteArray(2000, 'x')));
    // This address leads back to itself, so a client that followed it without a limit would never
    // finish. The next one leads from HTTP to a local file.
    server.on("/circle", Reply::redirect(server.url("/circle")));
    server.on("/local", Reply::redirect(QUrl("file:///etc/passwd")));
    // Each request meets one obstacle and expects the sentence a user would read. Where limits
    // matter they are set per request: 50 ms for a server that stays silent, 1000 bytes against a
    // body of 2000.
    const std::pair<Http::Request, const char*> cases[] = {
        {{.url = LoopbackServer::deadUrl()}, "Keine Verbindung zum Server „127.0.0.1“."},
        {{.url = server.url("/hang"), .timeout = 50ms}, "Der Server hat nicht rechtzeitig geantwortet."},
        {{.url = server.url("/cut")}, "Die Verbindung zum Server wurde unterbrochen."},
        {{.url = server.url("/garbage")}, "Die Verbindung zum Server wurde unterbrochen."},
        {{.url = server.url("/long"), .maxBytes = 1000}, "Die Antwort des Servers ist zu groß."},
        {{.url = server.url("/circle")}, "Der Server leitet an eine Adresse weiter, der Velisto nicht folgt."},
        {{.url = server.url("/local")}, "Der Server leitet an eine Adresse weiter, der Velisto nicht folgt."},
        {{.url = QUrl("file:///etc/passwd")}, "Die Adresse wird nicht unterstützt."},
    };
    for (const auto& [request, description] : cases)
        EXPECT_EQ(errorOf(Http::send(request, {})), description) << request.url.toString();
}

TEST(Http, AKeyFollowsNoRedirectToAnotherOrigin)
{
    LoopbackServer server;
    LoopbackServer other;
    server.on("/away", Reply::redirect(other.url("/there")));
    server.on("/moved", Reply::redirect(server.url("/here")));
    server.on("/here", Reply::text("here"));
    other.on("/there", Reply::text("there"));

    // Two servers listening at once are two origins. With the key, the way from one to the other
    // is refused; within one origin it is followed; and without a key the same "/away" is followed
    // too.
    EXPECT_FALSE(Http::send({.url = server.url("/away"), .key = key}, {}));
    // A failed result alone would not prove that the key stayed at home, so the other server must
    // not have seen any request.
    EXPECT_TRUE(other.requests().isEmpty());
    EXPECT_EQ(Http::send({.url = server.url("/moved"), .key = key}, {}).value().body, "here");
    EXPECT_EQ(Http::send({.url = server.url("/away")}, {}).value().body, "there");
}

TEST(Http, AStopEndsARequestThatHangs)
{
    LoopbackServer server;
    server.on("/", Reply::hang());
    std::stop_source source;
    QString error;
    Job job;
    // The job's own token is ignored and that of the outer source is passed on, so it is
    // request_stop() below that ends the request.
    job.start([&](const std::stop_token&) { return Http::send({.url = server.url("/")}, source.get_token()); },
              [&](const Result<Http::Response>& response) { error = errorOf(response); });
    // The stop must meet a request that is already under way. Without this wait it could come
    // before anything was sent, and the hanging would go untested.
    ASSERT_TRUE(waitUntil([&] { return !server.requests().isEmpty(); }));

    source.request_stop();
    // The callback writes the error, so the job has to be finished before the error is read.
    job.finish();

    EXPECT_EQ(error, Error::cancelled().description);
}

TEST(Http, DownloadsOnlyASuccessfulAndWholeBodyIntoTheFile)
{
    const QByteArray bytes(3 * Http::mebibyte, 'x');
    LoopbackServer server;
    server.on("/moved", Reply::redirect(server.url("/file")));
    server.on("/file", Reply::text(bytes));
    server.on("/cut", Reply::cutOff(bytes));
    server.on("/stall", Reply::stall(bytes));
    const TestFolder folder;
    // One file serves all four downloads. If the text of the failed first one were written to it,
    // it could spoil the comparison after the second.
    PendingFile file = PendingFile::create(OwnFolders{}, folder / "file").value();

    EXPECT_EQ(Http::download({.url = server.url("/missing")}, file, {}).value().body, "not found");
    // Holds the numbers of the latest call only. After a complete download both are 3 MiB, which
    // also shows that the total is that of the file and not of the redirect before it.
    std::pair<qint64, qint64> progress;
    ASSERT_TRUE(succeeded(Http::download({.url = server.url("/moved")}, file, {}, [&](qint64 received, qint64 total) {
        progress = {received, total};
    })));
    // Compared outside the macro's own equality check, which would print megabytes on a mismatch.
    EXPECT_TRUE(contentsOf(file.path()) == bytes);
    EXPECT_EQ(progress, (std::pair<qint64, qint64>(bytes.size(), bytes.size())));

    EXPECT_FALSE(Http::download({.url = server.url("/cut")}, file, {}));
    EXPECT_FALSE(Http::download({.url = server.url("/stall"), .timeout = 100ms}, file, {}));
}

} // namespace
} // namespace velisto
