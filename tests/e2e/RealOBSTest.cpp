/*
 * Checks the prompter model against a real OBS process: following its film, driving it, and
 * surviving its death during a take. The test runs twice: the outer run only sets up a display and
 * starts the same test in a network namespace, and the inner run, recognised by `displayVariable`,
 * does the work. There `Studio` starts OBS and questions it over a connection of its own, so what
 * the model claims can be compared with what OBS reports. The steps in the test share one OBS and
 * one model, so each begins where the last one left the film.
 */
#include "platform/audio/PulseMicrophones.h"
#include "support/ModelFixture.h"
#include "support/Services.h"
#include "support/TestMedia.h"

#include <QCoreApplication>

namespace velisto {

namespace {

constexpr auto password = "test-passwort";
constexpr auto displayVariable = "VELISTO_TEST_OBS_DISPLAY";
constexpr double filmSeconds = 8;

/// OBS listens on every interface, so the test runs itself again in a network that has only loopback.
void runAgainInOwnNetwork()
{
    const PrivateDisplay display;
    // Handed over under its own name, because its presence also tells the inner run not to start
    // yet another one.
    const ScopedVariable handOver(displayVariable, qgetenv("DISPLAY"));
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    Service again;
    again.setProcessChannelMode(QProcess::ForwardedChannels);
    // A new network namespace starts with loopback down, and bringing it up needs the root
    // mapping. `sh -c` takes the first argument after the script as `$0`, here this executable,
    // and the next as `$1`, here the filter that selects just this test. If `ip` fails, `&&` keeps
    // the test from running and the exit code tells.
    again.launch("unshare", {"--map-root-user", "--net", "sh", "-c", R"(ip link set lo up && exec "$0" "$1")",
                             QCoreApplication::applicationFilePath(),
                             QString("--gtest_filter=") + test.test_suite_name() + '.' + test.name()});
    again.waitForFinished(-1);
    // An exit code means something only after a normal exit, so a crash of the inner run is
    // checked for separately.
    EXPECT_TRUE(again.exitStatus() == QProcess::NormalExit && again.exitCode() == 0);
}

/// OBS Studio with a password and the media source "Film", and a client of its own that watches it.
class Studio {
public:
    Studio()
    {
        const QByteArray configuration = QByteArray("[General]\nFirstRun=true\nLastVersion=486539266\n"
                                                    "[OBSWebSocket]\nFirstLoad=false\nServerEnabled=true\n"
                                                    "ServerPort=4455\nAuthRequired=true\nServerPassword=")
                                         + password + '\n';
        m_folder.write("obs-studio/global.ini", configuration);
        m_folder.write("obs-studio/basic/profiles/Untitled/basic.ini",
                       "[General]\nName=Untitled\n[Video]\nBaseCX=320\nBaseCY=180\nOutputCX=320\nOutputCY=180\n");
        // These variables last only until the constructor returns, so OBS has to be launched while
        // they are set.
        const ScopedVariable home("XDG_CONFIG_HOME", m_folder.path().toUtf8());
        const ScopedVariable display("DISPLAY", qgetenv(displayVariable));
        const ScopedVariable platform("QT_QPA_PLATFORM", "xcb");
        process.setStandardOutputFile(m_folder / "log");
        process.launch("obs", {"--multi", "--disable-missing-files-check"});

        const bool ready = waitUntil(
            [this] {
                // Connects only when no attempt is under way, so that polling does not keep
                // restarting one. Being connected is not enough: the scene must be there too,
                // since the input below is created in it.
                if (m_witness.state().kind == OBSClient::State::failed
                    || m_witness.state().kind == OBSClient::State::off)
                    m_witness.connect("127.0.0.1", 4455, password);
                return m_witness.isConnected() && !ask("GetCurrentProgramScene").isEmpty();
            },
            120s);
        if (!ready)
            throw std::runtime_error("OBS did not start: " + contentsOf(m_folder / "log").toStdString());
        ask("CreateInput",
            {{"sceneName", ask("GetCurrentProgramScene")["currentProgramSceneName"]},
             {"inputName", "Film"},
             {"inputKind", "ffmpeg_source"},
             {"inputSettings",
              QJsonObject{{"local_file", media::writeFilm(m_folder / "film.mp4", {.seconds = filmSeconds})}}}});
    }

    // Runs before the members are destroyed, so OBS is stopped while its configuration folder
    // still exists. After the test has crashed OBS itself, this is a second call.
    ~Studio() { process.crash(); }

    // Turns the asynchronous request into a blocking one by waiting until the callback has filled
    // `answer`. A refused request gives an empty object, just as a successful one without data
    // does; one that is never answered also fails the test.
    QJsonObject ask(const QString& type, const QJsonObject& data = {})
    {
        std::optional<QJsonObject> answer;
        m_witness.request(type, data,
                          [&](const Result<QJsonObject>& result) { answer = result.value_or(QJsonObject()); });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
        return answer.value_or(QJsonObject());
    }

    QJsonObject status() { return ask("GetMediaInputStatus", {{"inputName", "Film"}}); }
    // OBS counts in milliseconds, so a cursor of 6200 becomes 6.2. Without an answer this is 0,
    // which looks like the start of the film.
    double position() { return status()["mediaCursor"].toDouble() / 1000; }
    bool isIn(const QString& state) { return status()["mediaState"] == "OBS_MEDIA_STATE_" + state; }

    Service process;

private:
    TestFolder m_folder;
    // The order matters: the store lies in `m_folder`, and `m_witness` is built from the store and
    // the clock.
    SettingsStore m_store{m_folder / "witness.conf"};
    HostClock m_clock;
    OBSClient m_witness{m_store, m_clock};
};

/// Over two seconds of film. The median, because on a busy machine OBS itself stands still at times.
double distanceFromOBS(Studio& studio, PrompterModel& model)
{
    std::vector<double> distances;
    const double until = model.clock.time() + 2;
    EXPECT_TRUE(waitUntil([&] {
        // OBS is asked first and the model's clock read afterwards, so the time the answer takes
        // counts towards the distance.
        const double position = studio.position();
        model.tick();
        distances.push_back(std::abs(model.clock.time() - position));
        return model.clock.time() >= until;
    }));
    std::ranges::sort(distances);
    std::cout << "Film time is at most " << distances.back() << " s from OBS\n";
    // With five sorted distances this is the one at index 2, so a single stall changes the printed
    // maximum but not the result.
    return distances[distances.size() / 2];
}

} // namespace

TEST(RealOBS, IsFollowedAndDrivenAndItsDeathCostsNoTake)
{
    if (!qEnvironmentVariableIsSet(displayVariable))
        return runAgainInOwnNetwork();

    const PrivateSoundServer sound;
    Studio studio;
    const HostClock clock;
    PulseMicrophones microphones;
    ModelRig rig({.hostClock = &clock, .microphones = &microphones});
    PrompterModel& model = rig.model;
    // Both bounds are exclusive. The lower one proves progress, and the upper one rules out a
    // clock that stands at the end of the film.
    const auto playsAt = [&](double from, double to) {
        return waitUntil([&] { return model.playing() && model.clock.time() > from && model.clock.time() < to; });
    };
    rig.openProjectWith(sampleScript());
    // Has to be stored before `autoConnect`, as this OBS demands authentication.
    rig.secrets.secrets[Keychain::obsAccount] = password;

    model.autoConnect();
    ASSERT_TRUE(waitUntil([&] { return model.obs.cursorValid() && model.obs.mediaDuration() > 0; }));
    EXPECT_THAT(model.obs.inputs(), testing::ElementsAre("Film"));
    EXPECT_NEAR(model.obs.mediaDuration(), filmSeconds, 0.1);

    model.rewind();
    ASSERT_TRUE(waitUntil([&] { return studio.isIn("PAUSED") && studio.position() < 0.2; }));
    model.startRecording = true;
    model.togglePlay();
    // Being below 4 s here leaves room in the 8 s film for the recording requests and the two
    // seconds measured afterwards.
    ASSERT_TRUE(playsAt(0.5, 4));
    EXPECT_TRUE(waitUntil([&] { return studio.ask("GetRecordStatus")["outputActive"].toBool(); }));
    studio.ask("StopRecord");
    // Otherwise the next `togglePlay` that starts playback could ask for a recording again.
    model.startRecording = false;
    EXPECT_LT(distanceFromOBS(studio, model), 0.1);

    model.togglePlay();
    ASSERT_TRUE(waitUntil([&] { return studio.isIn("PAUSED") && !model.playing(); }));
    model.seek(6.2);
    // Accepts positions between 5.8 and 6.4 s, which leaves about two seconds to play until the
    // end.
    ASSERT_TRUE(waitUntil([&] { return std::abs(studio.position() - 6.1) < 0.3; }));
    model.togglePlay();
    ASSERT_TRUE(waitUntil([&] { return studio.isIn("ENDED") && !model.playing(); }));
    // Compared exactly: the clock must stop on the duration itself, not near it.
    ASSERT_TRUE(waitUntil([&] { return model.clock.time() == model.obs.mediaDuration(); }));

    model.toggleRecording();
    // The clock stood at the end, about 8 s, so a time below 6 shows that the recording began with
    // the film played anew.
    ASSERT_TRUE(playsAt(1.5, 6));
    studio.process.crash();
    ASSERT_TRUE(waitUntil([&] { return model.timeSource() == TimeSource::ownClock; }));
    EXPECT_EQ(model.obs.state().failure, "Die Verbindung zu OBS wurde getrennt.");
    model.toggleRecording();
    ASSERT_TRUE(waitUntil([&] { return !model.recorder.lastTakeURL().isEmpty(); }));
    // The clock had passed 1.5 s when OBS died, and the take must hold that stretch, with 0.1 s
    // allowed for its start.
    EXPECT_GT(media::durationOf(model.recorder.lastTakeURL()), 1.4);
}

} // namespace velisto
