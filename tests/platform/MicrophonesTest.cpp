/*
 * Runs PulseMicrophones against a private sound server that the tests rearrange with pactl, feed
 * with clicks, or crash. Changes to the list of inputs and failures of a capture arrive some time
 * after their cause, so the tests poll for them with waitUntil. Listener keeps what one capture
 * delivers, along with its last error.
 */
#include "platform/audio/PulseMicrophones.h"

#include "support/Services.h"
#include "support/Sound.h"

#include <QTcpServer>

namespace velisto {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

QStringList uidsOf(const Microphones& microphones)
{
    QStringList uids;
    for (const AudioInput& input : microphones.inputs())
        uids.append(input.uid);
    return uids;
}

/// One capture, and all that it has delivered.
struct Listener {
    // The error callback holds a pointer to this object, so a Listener has to stay where it was
    // made. A capture that cannot start has no value, and the test cannot go on.
    Listener(Microphones& microphones, const QString& uid)
        : capture(microphones.capture(uid, inbox, [this](const Error& error) { failure = error.description; }).value())
    {}

    // Draining yields only what is new, so the runs are gathered here. Each call returns
    // everything since the start, and clicks that arrive in separate drains are still found
    // together.
    const sound::Samples& heard()
    {
        for (const SampleRun& run : inbox.drain().items)
            samples.insert(samples.end(), run.samples.begin(), run.samples.end());
        return samples;
    }

    AudioInbox inbox;
    sound::Samples samples;
    QString failure;
    // Declared last because it uses the inbox and the failure text: it is created after them and
    // destroyed before them.
    std::unique_ptr<MicCapture> capture;
};

TEST(PulseMicrophones, ListsInputsButNoSpeakersAndFollowsPlugging)
{
    const PrivateSoundServer server;
    PulseMicrophones microphones;
    EXPECT_THAT(uidsOf(microphones), ElementsAre("mic", "pipemic"));

    // pactl prints the number of the new module and a line break, hence the trimming before that
    // number is used to unload it.
    const QByteArray module =
        runTool("pactl", {"load-module", "module-remap-source", "master=micfeed.monitor", "source_name=usb",
                          "source_properties=device.description=Kopfmikrofon"});
    ASSERT_TRUE(waitUntil([&] { return microphones.inputs().contains({"usb", "Kopfmikrofon"}); }));

    Listener usb(microphones, "usb");
    runTool("pactl", {"unload-module", module.trimmed()});
    // The error and the shorter list may arrive in either order, so both are awaited.
    ASSERT_TRUE(waitUntil([&] { return !usb.failure.isEmpty() && microphones.inputs().size() == 2; }));
    EXPECT_EQ(usb.failure, "Der Toneingang ist weg (Gerät getrennt?).");
}

TEST(PulseMicrophones, CapturesRunSideBySideAndAMissingInputMeansTheDefault)
{
    const PrivateSoundServer server;
    const TestFolder folder;
    PulseMicrophones microphones;
    Listener chosen(microphones, "mic");
    // No source has this name, so the capture falls back to the default input and must hear the
    // same clicks.
    Listener missing(microphones, "fehlt");
    EXPECT_EQ(chosen.capture->sampleRate(), 48000);

    runTool("paplay", {"-d", "micfeed", sound::write(folder / "klicks.wav", sound::clicks(0.6, {0.2, 0.45}))});
    for (Listener* listener : {&chosen, &missing}) {
        ASSERT_TRUE(waitUntil([&] { return sound::onsets(listener->heard()).size() == 2; }));
        const std::vector<double> clicks = sound::onsets(listener->heard());
        // When a capture began is unknown, so only the distance counts: 0.45 - 0.2 = 0.25 s, or
        // 12000 samples at 48000 Hz. One sample lasts about 0.00002 s, so a single lost or doubled
        // one between the clicks would break the tolerance.
        EXPECT_NEAR(clicks[1] - clicks[0], 0.25, 1e-9);
    }
}

TEST(PulseMicrophones, NeverTakesASpeakerForAMicrophone)
{
    const PrivateSoundServer server;
    // Given a name instead of a number, pactl unloads every instance of the module. With both
    // inputs gone, the monitor of a speaker must not step in as the default.
    runTool("pactl", {"unload-module", "module-remap-source"});
    runTool("pactl", {"unload-module", "module-pipe-source"});
    PulseMicrophones microphones;
    AudioInbox inbox;
    EXPECT_EQ(errorOf(microphones.capture({}, inbox, {})), "Kein Mikrofon gefunden.");
}

TEST(PulseMicrophones, FindsAServerThatStartsLateAndReportsOneThatDies)
{
    PulseMicrophones microphones;
    AudioInbox inbox;
    EXPECT_THAT(uidsOf(microphones), IsEmpty());
    // A server that is not there has refused nothing, so access counts as granted although the
    // list is empty.
    EXPECT_EQ(microphones.access(), Microphones::Access::authorized);
    EXPECT_EQ(errorOf(microphones.capture({}, inbox, {})), "Kein Mikrofon gefunden.");

    PrivateSoundServer server;
    ASSERT_TRUE(waitUntil([&] { return microphones.inputs().size() == 2; }));
    Listener listener(microphones, {});
    server.crash();
    ASSERT_TRUE(waitUntil([&] { return !listener.failure.isEmpty() && microphones.inputs().isEmpty(); }));
    EXPECT_EQ(listener.failure, "Das Mikrofon ist ausgefallen: Die Verbindung zum Tonserver ist abgerissen.");
}

TEST(PulseMicrophones, IsDeniedByAServerThatRefusesTheProgram)
{
    const PrivateSoundServer server;
    const TestFolder folder;
    // Listening without a port number makes the system pick a free one. It has to be released
    // again before the sound server can listen on it.
    QTcpServer portFinder;
    ASSERT_TRUE(portFinder.listen(QHostAddress::LocalHost));
    const QString port = QString::number(portFinder.serverPort());
    portFinder.close();
    // Over TCP the server knows nothing of the user, and wants a secret that this program does not have.
    runTool("pactl", {"load-module", "module-native-protocol-tcp", "listen=127.0.0.1", "port=" + port,
                      "auth-cookie=" + folder / "cookie"});
    // Set only after pactl has run, since pactl must still reach the server in the usual way. The
    // microphones created next connect over TCP.
    const ScopedVariable address("PULSE_SERVER", "tcp:127.0.0.1:" + port.toUtf8());
    EXPECT_EQ(PulseMicrophones().access(), Microphones::Access::denied);
}

} // namespace
} // namespace velisto
