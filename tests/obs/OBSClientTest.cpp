/*
 * Drives the client against a loopback OBS whose flags make it demand a password, hang, refuse to
 * record or hang up. A test connects first, and with follow() also waits for a valid cursor before
 * it asks about the film. Commands answer later through a callback, which outcomeOf turns into a
 * text to compare. Time for the estimate comes from a clock that moves only when the test advances
 * it.
 */
#include "obs/OBSClient.h"

#include "support/LoopbackOBS.h"
#include "support/Support.h"

namespace velisto {

using testing::ElementsAre;

class OBSClientTest : public testing::Test {
public:
    /// The failure text; empty when connected.
    QString connect(OBSClient& connecting, const QString& password = {})
    {
        connecting.connect("127.0.0.1", obs.port(), password);
        // Ends with success as well as with failure. The text that is returned tells the two
        // apart.
        EXPECT_TRUE(waitUntil([&] { return connecting.state().kind != OBSClient::State::connecting; }));
        return connecting.state().failure;
    }

    void follow()
    {
        ASSERT_EQ(connect(client), "");
        ASSERT_TRUE(waitUntil([&] { return client.cursorValid(); }));
    }

    /// The failure text of a command; empty after a success.
    static QString outcomeOf(const std::function<void(OBSClient::Done)>& command)
    {
        // Empty until the callback runs, so that a command still waiting differs from one that
        // succeeded with an empty text.
        std::optional<QString> failure;
        command([&](const Result<void>& result) { failure = errorOf(result); });
        EXPECT_TRUE(waitUntil([&] { return failure.has_value(); }));
        return failure.value_or("no answer");
    }

    const TestFolder folder;
    SettingsStore store{folder / "velisto.conf"};
    ManualClock clock;
    LoopbackOBS obs;
    // Declared last and so destroyed first, while the store, the clock and the server are still
    // there.
    OBSClient client{store, clock};
};

TEST_F(OBSClientTest, IdentifiesWithTheRightPasswordOnly)
{
    obs.wantsPassword = true;
    EXPECT_EQ(connect(client), "OBS verlangt ein Passwort. Bitte in den Einstellungen eintragen.");
    EXPECT_TRUE(connect(client, "falsch").startsWith("Keine Verbindung zu OBS."));
    EXPECT_EQ(connect(client, LoopbackOBS::password), "");

    // The inputs arrive some time after the connection stands. The only one there is becomes the
    // media input and is stored.
    ASSERT_TRUE(waitUntil([&] { return !client.inputs().isEmpty(); }));
    EXPECT_THAT(client.inputs(), ElementsAre("Film"));
    EXPECT_EQ(store.read<QString>("obs.mediaInput"), "Film");
}

TEST_F(OBSClientTest, RefusesAddressesThatAreNone)
{
    // Ports must lie between 1 and 65535. The other entries have a good port, so there it is the
    // host that is refused.
    const std::pair<const char*, int> addresses[] = {{"localhost", 0}, {"localhost", 65536},   {"localhost", -1},
                                                     {"", 4455},       {"mein rechner", 4455}, {"a/b", 4455}};
    for (const auto& [host, port] : addresses) {
        client.connect(host, port, {});
        // Read without waiting: a bad address has to fail within the call itself.
        EXPECT_EQ(client.state().failure, "Ungültige Adresse.") << host << ':' << port;
    }
}

TEST_F(OBSClientTest, ALostConnectionFailsWhatWaitsAndStopsTheFilm)
{
    obs.mediaState = "PLAYING";
    follow();
    // Keeps the pause below unanswered, so that it is still waiting when the connection goes.
    obs.hangs = true;

    EXPECT_EQ(outcomeOf([&](const auto& done) {
                  client.pause(done);
                  obs.hangUp();
              }),
              "Nicht mit OBS verbunden.");
    EXPECT_EQ(client.state().failure, "Die Verbindung zu OBS wurde getrennt.");
    EXPECT_FALSE(client.isPlaying());
    EXPECT_FALSE(client.cursorValid());
}

TEST_F(OBSClientTest, AHangingOBSCostsOnePollAtATimeAndTimesOut)
{
    // A client of its own with a timeout of 1.5 seconds, so that the test need not sit through the
    // usual one.
    OBSClient impatient(store, clock, 1500ms);
    obs.hangs = true;
    EXPECT_TRUE(connect(impatient).startsWith("OBS antwortet nicht."));

    obs.hangs = false;
    obs.mediaState = "PLAYING";
    ASSERT_EQ(connect(impatient), "");
    ASSERT_TRUE(waitUntil([&] { return impatient.isPlaying(); }));
    obs.hangs = true;
    // Counts only the polls made from here on. A new poll may start only when the last was
    // answered or given up, so at most two fit in before the film counts as stopped.
    obs.polls = 0;

    ASSERT_TRUE(waitUntil([&] { return !impatient.isPlaying(); }));
    EXPECT_LE(obs.polls, 2);
    EXPECT_FALSE(impatient.cursorValid());
    // An unanswered poll makes the position unknown but does not end the connection.
    EXPECT_TRUE(impatient.isConnected());
}

TEST_F(OBSClientTest, TheEstimateRunsOnBetweenPollsAndCountsTimeOnce)
{
    obs.mediaState = "PLAYING";
    // OBS counts in milliseconds and the client in seconds, so the estimate starts at 0.75. As OBS
    // hangs from then on, no poll can correct it.
    obs.cursor = 750;
    follow();
    obs.hangs = true;

    clock.advance(2);
    EXPECT_DOUBLE_EQ(client.estimatedCursor(), 2.75);
    client.pause([](const auto&) {});
    // Pausing takes the 2 seconds that have passed into the position. Were they counted again
    // afterwards, this would be 4.75.
    EXPECT_DOUBLE_EQ(client.estimatedCursor(), 2.75);

    // The position belonged to the other input and says nothing about this one.
    client.mediaInput = "Andere Quelle";
    EXPECT_FALSE(client.cursorValid());
}

TEST_F(OBSClientTest, StartsTheRecordingOnceAndNoFilmWithoutIt)
{
    follow();
    const auto fromTop = [&](const auto& done) { client.startFromTop(true, done); };

    obs.refusesToRecord = true;
    EXPECT_EQ(outcomeOf(fromTop), "Unbekannter Fehler (Code 500)");
    obs.refusesToRecord = false;
    EXPECT_EQ(outcomeOf(fromTop), "");
    EXPECT_EQ(outcomeOf(fromTop), "");
    // The refused attempt sends StartRecord and no RESTART. The second sends both, and the third
    // only RESTART, as the recording is already running.
    EXPECT_THAT(obs.commands, ElementsAre("StartRecord", "StartRecord", "RESTART", "RESTART"));
}

} // namespace velisto
