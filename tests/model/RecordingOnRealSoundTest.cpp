#include "base/Numbers.h"
#include "base/Paths.h"
#include "fassung/VoiceFile.h"
#include "platform/audio/PulseMicrophones.h"
#include "platform/audio/PulseSpeaker.h"
#include "support/ModelFixture.h"
#include "support/Services.h"
#include "support/Sound.h"

#include <QFile>

#include <csignal>
#include <thread>

namespace velisto {
namespace {

constexpr double rate = sound::defaultRate;

/// The model with the machine's clock, the real player, and a real sound server on both sides.
struct Studio {
    explicit Studio(const Script& script = sampleScript()) { rig.openProjectWith(script); }

    [[nodiscard]] bool playUntil(double filmTime) const
    {
        return waitUntil([&] { return model.clock.time() >= filmTime; });
    }

    sound::Samples savedTake()
    {
        model.recorder.finishWrites();
        return sound::read(model.recorder.lastTakeURL());
    }

    PrivateSoundServer server;
    HostClock clock;
    PulseSpeaker speaker;
    PulseMicrophones microphones;
    ModelRig rig{{.hostClock = &clock, .speaker = &speaker, .microphones = &microphones}};
    PrompterModel& model = rig.model;
};

/// Speaks into the pipe source as a device would: each millisecond of sound right after it has been "heard".
class PipeVoice {
public:
    PipeVoice(const QString& pipe, sound::Samples samples)
        : m_samples(std::move(samples))
        , m_thread([this, pipe](const std::stop_token& stop) { speak(pipe, stop); })
    {}

    const HostTime start = HostClock().now();

private:
    void speak(const QString& pipe, const std::stop_token& stop) const
    {
        constexpr size_t portion = 48;
        QFile file(pipe);
        ASSERT_TRUE(file.open(QFile::WriteOnly | QFile::Unbuffered));
        for (size_t done = 0; done + portion <= m_samples.size() && !stop.stop_requested(); done += portion) {
            std::this_thread::sleep_until(start + Seconds(static_cast<double>(done + portion) / rate));
            file.write(reinterpret_cast<const char*>(&m_samples[done]), portion * sizeof(float));
        }
    }

    sound::Samples m_samples;
    std::jthread m_thread;
};

/// Each sample is its own number, in steps that a take file keeps exactly.
constexpr float countingStep = 1.0F / (1 << 23);

sound::Samples counting(double seconds)
{
    sound::Samples samples = sound::silence(seconds);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(i + 1) * countingStep;
    return samples;
}

/// The seconds of counting at the end of a take in which no sample is missing or doubled.
double unbrokenSeconds(const sound::Samples& take)
{
    const auto breaks = [](float later, float earlier) { return later - earlier != countingStep; };
    return static_cast<double>(std::adjacent_find(take.rbegin(), take.rend(), breaks) - take.rbegin()) / rate;
}

std::vector<double> every(double interval, double from, double to)
{
    std::vector<double> times;
    for (int i = 0; from + i * interval < to; ++i)
        times.push_back(from + i * interval);
    return times;
}

/// How far the worst of `expected` is from the nearest click of the take.
double worstError(const sound::Samples& take, const std::vector<double>& expected)
{
    const std::vector<double> heard = sound::onsets(take);
    double worst = 0;
    for (const double time : expected) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const double click : heard)
            nearest = std::min(nearest, std::abs(click - time));
        worst = std::max(worst, nearest);
    }
    return worst;
}

/// On a busy machine the sound server itself drops out now and then. A fault of ours shows in every attempt.
void expectErrorWithin(double limit, const std::function<double()>& attempt)
{
    double error = attempt();
    for (int retries = 4; retries > 0 && error > limit; --retries)
        error = attempt();
    testing::Test::RecordProperty("errorMicroseconds", rounded<int>(error * 1e6));
    EXPECT_LE(error, limit);
}

TEST(RecordingOnRealSound, ClicksOfTheFilmLieAtTheirFilmTimeAlsoAfterAPauseAndASeek)
{
    expectErrorWithin(0.020, [] {
        Studio studio;
        PrompterModel& model = studio.model;
        runTool("pactl", {"set-default-sink", "micfeed"});
        const QString clicks = sound::write(studio.rig.folder / "klicks.wav", sound::clicks(20, every(0.5, 0.25, 20)));
        const QString film = studio.rig.folder / "film.mp4";
        runTool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "color=s=64x36:d=20", "-i", clicks, film});
        model.attachVideo(film);
        EXPECT_TRUE(waitUntil([&] { return model.videoDuration() > 0; }));

        model.toggleRecording();
        EXPECT_TRUE(studio.playUntil(1));
        model.togglePlay();
        const HostTime paused = studio.clock.now();
        EXPECT_TRUE(waitUntil([&] { return studio.clock.now() > paused + 300ms; }));
        model.togglePlay();
        EXPECT_TRUE(studio.playUntil(2));
        model.seek(5);
        EXPECT_TRUE(studio.playUntil(6));
        model.toggleRecording();
        return worstError(studio.savedTake(), {0.25, 0.75, 1.25, 1.75, 5.25, 5.75});
    });
}

TEST(RecordingOnRealSound, ClicksFromADeviceLieAtTheFilmTimeOfTheMomentTheyWereHeard)
{
    expectErrorWithin(0.005, [] {
        Studio studio;
        PrompterModel& model = studio.model;
        model.recorder.deviceUID = QString("pipemic");
        const PipeVoice voice(studio.server.micPipe(), sound::clicks(60, every(0.5, 0, 60)));
        model.toggleRecording();
        EXPECT_TRUE(studio.playUntil(1.7));
        model.tick();
        const double firstClick = model.clock.time() - (studio.clock.now() - voice.start).count();
        model.toggleRecording();

        std::vector<double> expected = every(0.5, firstClick, 1.6);
        std::erase_if(expected, [](double time) { return time < 0.1; });
        return worstError(studio.savedTake(), expected);
    });
}

/// German speech behind a noise gate: the words of a sentence, each followed by digital silence, over and over.
sound::Samples gatedSpeech(double seconds, const TestFolder& folder)
{
    constexpr double pause = 0.4;
    const QString sentence = folder / "satz.wav";
    runTool("sox", {spoken::sentenceFile(), "-b", "24", "-r", QString::number(rate), sentence});
    const sound::Samples spoken = sound::read(sentence);
    sound::Samples speech;
    while (static_cast<double>(speech.size()) < seconds * rate) {
        for (const TimedWord& word : spoken::sentenceWords()) {
            const auto sounding = sound::between(spoken, word.start, word.ende);
            speech.insert(speech.end(), sounding.begin(), sounding.end());
            speech.resize(speech.size() + rounded<size_t>(pause * rate));
        }
    }
    return speech;
}

/// The share of the 100 ms windows of a stretch in which some sample is not 0.
double soundingShare(std::span<const float> samples)
{
    const auto window = rounded<size_t>(0.1 * rate);
    int sounding = 0;
    for (size_t first = 0; first + window <= samples.size(); first += window)
        sounding += std::ranges::any_of(samples.subspan(first, window), [](float sample) { return sample != 0; });
    return sounding / std::floor(static_cast<double>(samples.size()) / static_cast<double>(window));
}

TEST(RecordingOnRealSound, AGatedTakeGivesTheVoiceEverySectionItRecordedAndNoneThatASkipLeftOut)
{
    const Script script{{"Eins", 1, 4, "Guten Morgen."},
                        {"Zwei", 5, 8, "Heute zeige ich euch die Brücke."},
                        {"Drei", 9, 12, "Wir fahren über den Fluss."},
                        {"Vier", 13, 15.5, "Nach München."}};
    Studio studio(script);
    PrompterModel& model = studio.model;
    model.recorder.deviceUID = QString("pipemic");
    {
        // Ends while the source still reads it: an idle pipe source no longer does.
        const PipeVoice voice(studio.server.micPipe(), gatedSpeech(30, studio.rig.folder));
        model.toggleRecording();
        ASSERT_TRUE(studio.playUntil(8.5));
        model.seek(11.2); // "Drei" is left with less than a third.
        ASSERT_TRUE(studio.playUntil(16));
        model.toggleRecording();
    }
    const sound::Samples take = studio.savedTake();
    const QString recordings = folderOf(model.recorder.lastTakeURL());
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return QFile::exists(Fassung::voiceFile(recordings)) && !model.fassung.working();
    }));

    const sound::Samples voiceTrack = sound::read(Fassung::voiceFile(recordings));
    for (const Fassung::Row& row : model.fassung.rows()) {
        const Segment& section = script[row.id];
        if (row.key == "Drei") {
            EXPECT_EQ(row.pick, "");
            continue;
        }
        EXPECT_EQ(row.pick, fileNameOf(model.recorder.lastTakeURL())) << row.key;
        const auto spoken = sound::between(take, section.start, section.ende);
        EXPECT_LT(soundingShare(spoken), 0.9) << row.key; // Going by the sound alone, the take would not cover it.
        EXPECT_TRUE(std::ranges::equal(sound::between(voiceTrack, section.start, section.ende), spoken)) << row.key;
    }
}

/// Waits for the assembly that follows the last take, and gives the file of the voice.
QString assembledVoice(Studio& studio)
{
    const QString recordings = folderOf(studio.model.recorder.lastTakeURL());
    EXPECT_TRUE(waitUntil([&] {
        settle();
        return QFile::exists(Fassung::voiceFile(recordings)) && !studio.model.fassung.working();
    }));
    return Fassung::voiceFile(recordings);
}

TEST(RecordingOnRealSound, ANewerTakeThatFallsSilentLeavesTheRestToTheTakeThatReadIt)
{
    const Script script{{"Eins", 1, 3.5, "Guten Morgen."}, {"Zwei", 5.5, 8, "Heute zeige ich euch die Brücke."}};
    const auto mute = [](bool on) { runTool("pactl", {"set-source-mute", "pipemic", on ? "1" : "0"}); };
    // The gate stays shut once the first section is read, or the microphone's mute switch goes on.
    for (const bool muted : {false, true}) {
        Studio studio(script);
        PrompterModel& model = studio.model;
        model.recorder.deviceUID = QString("pipemic");
        const sound::Samples speech = gatedSpeech(30, studio.rig.folder);
        const auto record = [&](sound::Samples heard, const std::function<void()>& midway) {
            const PipeVoice voice(studio.server.micPipe(), std::move(heard));
            model.seek(0);
            model.toggleRecording();
            EXPECT_TRUE(studio.playUntil(4.5));
            midway();
            EXPECT_TRUE(studio.playUntil(9));
            const QString notice = model.recorder.notice();
            const bool warned = model.recorder.micSilent();
            model.toggleRecording();
            model.recorder.finishWrites();
            return std::pair{notice, warned};
        };
        record(speech, [] {});
        const QString good = model.recorder.lastTakeURL();
        ASSERT_TRUE(waitUntil([&] { return model.recorder.isOff(); }));

        sound::Samples readOnce = speech;
        if (!muted)
            std::fill(readOnce.begin() + rounded<qsizetype>(4.5 * rate), readOnce.end(), 0.0F);
        const auto [notice, warned] = record(readOnce, [&] { mute(muted); });
        mute(false);
        const QString newer = model.recorder.lastTakeURL();
        ASSERT_NE(newer, good);
        // A pause after sound is no alarm; a muted source is, and the notice says so.
        EXPECT_EQ(notice.contains("Der Tonserver meldet „") && notice.contains("“ als stummgeschaltet."), muted)
            << notice.toStdString();
        EXPECT_FALSE(notice.contains("liefert nur Stille")) << notice.toStdString();
        EXPECT_EQ(warned, muted);

        const sound::Samples voiceTrack = sound::read(assembledVoice(studio));
        const QStringList expected{fileNameOf(newer), fileNameOf(good)};
        for (const Fassung::Row& row : model.fassung.rows()) {
            const Segment& section = script[row.id];
            EXPECT_EQ(row.pick, expected[row.id]) << row.key << muted;
            const sound::Samples take = sound::read(row.id == 0 ? newer : good);
            EXPECT_TRUE(std::ranges::equal(sound::between(voiceTrack, section.start, section.ende),
                                           sound::between(take, section.start, section.ende)))
                << row.key << muted;
        }
        EXPECT_TRUE(std::ranges::all_of(sound::between(sound::read(newer), 5.5, 8), [](float s) { return s == 0; }));
    }
}

class RecordingUnderStrain : public testing::Test, public Studio {
protected:
    RecordingUnderStrain()
    {
        std::signal(SIGPIPE, SIG_IGN); // The voice outlasts its pipe.
        model.recorder.deviceUID = QString("pipemic");
        model.toggleRecording();
    }

    /// What a device that is torn away still had in its buffers, and a busy machine's delays.
    static constexpr double slack = 0.2;

    /// The program is left as ending the recording would leave it, and says why until the speaker goes on.
    void expectTheFilmStoppedAndTheTakeSavedAfter(const std::function<void()>& mishap, const QString& cause)
    {
        ASSERT_TRUE(playUntil(1));
        const double lostAt = model.clock.time();
        mishap();
        ASSERT_TRUE(waitUntil([&] { return model.recorder.isOff(); }));
        EXPECT_FALSE(model.playing());
        EXPECT_NEAR(model.clock.time(), lostAt, slack);
        const sound::Samples take = savedTake();
        EXPECT_GT(unbrokenSeconds(take), 1 - slack);
        EXPECT_NEAR(static_cast<double>(take.size()) / rate, model.clock.time(), slack);
        EXPECT_EQ(model.recorder.notice(), cause + " Aufnahme beendet, bisheriger Ton ist gespeichert.");
        EXPECT_FALSE(model.recorder.noticeClearsItself());
        model.togglePlay();
        EXPECT_EQ(model.recorder.notice(), "");
    }

    const PipeVoice voice{server.micPipe(), counting(30)};
};

TEST_F(RecordingUnderStrain, StallsOfTheMainThreadLoseNoSample)
{
    for (const double filmTime : {0.3, 1.0, 1.7}) {
        ASSERT_TRUE(playUntil(filmTime));
        std::this_thread::sleep_for(400ms);
    }
    model.toggleRecording();
    EXPECT_GT(unbrokenSeconds(savedTake()), 2.1 - slack);
}

TEST_F(RecordingUnderStrain, UnpluggingStopsTheFilmAndKeepsTheTake)
{
    expectTheFilmStoppedAndTheTakeSavedAfter(
        [] {
            runTool("pactl", {"unload-module", "module-pipe-source"});
        },
        "Der Toneingang ist weg (Gerät getrennt?).");
}

TEST_F(RecordingUnderStrain, ADyingSoundServerStopsTheFilmAndKeepsTheTake)
{
    expectTheFilmStoppedAndTheTakeSavedAfter(
        [this] { server.crash(); }, "Das Mikrofon ist ausgefallen: Die Verbindung zum Tonserver ist abgerissen.");
}

} // namespace
} // namespace velisto
