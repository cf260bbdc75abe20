/*
 * Drives recording and listening from end to end. Generated tones played into the sink micfeed
 * take the part of a speaker, 300 Hz for the older take and 700 Hz for the newer, so the frequency
 * found at a film time tells which take the voice uses there. Project files and, where a test
 * records, the sound server have to be ready before the program starts. Results are read back from
 * the files it writes and from the names it shows to the screen reader.
 */
#include "base/Json.h"
#include "base/Paths.h"
#include "fassung/VoiceFile.h"
#include "fassung/VoiceRecord.h"
#include "support/RunningProgram.h"
#include "support/Sound.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

constexpr double olderHertz = 300;
constexpr double newerHertz = 700;

TEST(Fassung, TwoTakesAreRecordedTheOlderIsChosenAndVoiceAndFilmAreExported)
{
    const TestFolder folder;
    // A retake of the first section stops half a second after it, and so covers the second too.
    const Script script{{"Anfang", 0, 2, "Am Hafen."}, {"Schluss", 2, 2.4, "Ja."}};
    const QString project = folderOf(folder.write("Hafen/sprechertext.json", compactJson(listToJson(script))));
    const QString recordings = project + "/Aufnahmen";
    media::writeFilm(project + "/film.mp4", {.seconds = 4});
    folder.write("Hafen/velisto.json", R"({"video": "film.mp4"})");
    const PrivateSoundServer sound;
    RunningProgram program({.project = project});
    program.resize({1000, 800});
    program.click("Abhören");

    for (const double hertz : {olderHertz, newerHertz}) {
        Service speaker;
        speaker.launch("paplay", {"-d", "micfeed", sound::write(folder / "Stimme.wav", sound::tone(60, hertz, 0.25F))});
        // Counted before the click, so that the wait below notices this pass's new file and not
        // one from the pass before.
        const qsizetype takes = Fassung::takeFiles(recordings).size();
        program.click("Neu aufnehmen");
        ASSERT_TRUE(waitUntil([&] { return Fassung::takeFiles(recordings).size() > takes; }));
        program.awaitShown("Film exportieren …"); // The stage is back, with the take assembled.
    }
    // The file listed first counts as the older take, so this relies on takeFiles keeping the
    // order of recording.
    const QString older = fileNameOf(Fassung::takeFiles(recordings).first());

    program.click("Neueste .*"); // A picker goes by what it shows.
    program.press("End");
    program.press("Return");
    const auto speaksAt = [](const sound::Samples& voice, double from, double hertz) {
        // The tones are played at 0.25, so 0.15 tolerates some loss on the way through the sound
        // server and the encoding, yet is far above what the other tone leaves at this frequency.
        return sound::amplitudeAt(sound::between(voice, from, from + 0.2), hertz) > 0.15;
    };
    // The window from 1.5 to 1.7 s lies in "Anfang", for which the older take is chosen. The one
    // from 2.2 to 2.4 s lies in "Schluss", which has no choice and so keeps the newest take.
    const auto isMixedAsChosen = [&](const sound::Samples& voice) {
        return speaksAt(voice, 1.5, olderHertz) && speaksAt(voice, 2.2, newerHertz);
    };
    // The file's existence is not enough, since a voice made before the choice has the newer tone
    // in both sections. Its content is therefore read again until the mix is right.
    ASSERT_TRUE(waitUntil([&] {
        return QFile::exists(Fassung::voiceFile(recordings))
               && isMixedAsChosen(sound::read(Fassung::voiceFile(recordings)));
    }));
    EXPECT_EQ(Fassung::loadChoices(recordings), (Fassung::Choices{{"Anfang", older}}));

    for (const auto& [button, name] :
         {std::pair{"Ton exportieren …", "Ton.wav"}, {"Film exportieren …", "Fertig.mp4"}}) {
        const QString target = folder / name;
        program.click(button);
        program.answerPanel(target);
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); })) << name;
        EXPECT_TRUE(isMixedAsChosen(media::soundOf(target))) << name;
    }
    EXPECT_NEAR(media::durationOf(folder / "Fertig.mp4"), 4, 0.05);
    // Frame 30 at 1 s shows that the exported picture still runs in step with the film's own time,
    // at 30 frames a second.
    EXPECT_EQ(media::frameNumberOf(media::pictureOf(folder / "Fertig.mp4", 1)), 30);
    EXPECT_EQ(program.terminate(), 0);
}

/// A room's hum with a voice in it, at `hertz` where it speaks.
sound::Samples spokenInARoom(double seconds, double hertz, const QList<SpeechSpan>& spoken)
{
    sound::Samples samples = sound::tone(seconds, 100, 0.002F);
    for (const auto [from, to] : spoken) {
        const sound::Samples voice = sound::tone(to - from, hertz, 0.25F);
        const auto first = static_cast<size_t>(from * sound::defaultRate);
        // The voice is added to the hum instead of replacing it, and whatever would reach past the
        // end of the samples is dropped.
        for (size_t i = 0; i < voice.size() && first + i < samples.size(); ++i)
            samples[first + i] += voice[i];
    }
    return samples;
}

TEST(Fassung, ASectionSpokenAgainAfterABreathHoldsNothingOfTheTakeThatBrokeOffInIt)
{
    const TestFolder folder;
    const Script script{{"Eins", 1, 4, "Guten Morgen."}, {"Zwei", 6, 12, "Heute zeige ich euch die Brücke."}};
    const QString project = folderOf(folder.write("Hafen/sprechertext.json", compactJson(listToJson(script))));
    folder.write("Hafen/velisto.json", R"({"ohneVideo": true})");
    const QString recordings = project + "/Aufnahmen";
    const PrivateSoundServer server;
    RunningProgram program({.project = project});
    program.awaitShown("Bühne");
    {
        // Reads the first section, starts the second, and slips in it.
        Service speaker;
        speaker.launch(
            "paplay",
            {"-d", "micfeed", sound::write(folder / "alt.wav", spokenInARoom(30, olderHertz, {{1.2, 3.8}, {6, 30}}))});
        // The recording starts with the tone already playing, so the times in alt.wav roughly
        // match film times. At 0:09 the take is about three seconds into "Zwei", which starts at 6
        // s.
        program.press("ctrl+alt+a");
        program.awaitShown("Tonaufnahme: Aufnahme 0:09");
    }
    program.press("ctrl+BackSpace");
    {
        // Begins the section again a second after its start: two seconds of run-up, and a breath.
        Service speaker;
        speaker.launch("paplay",
                       {"-d", "micfeed", sound::write(folder / "neu.wav", spokenInARoom(10, newerHertz, {{3, 9}}))});
        // Waits until neu.wav has played to its end, 10 s in all, before the recording is stopped.
        // The limit of 30 s is there only for a player that hangs.
        ASSERT_TRUE(speaker.waitForFinished(30'000));
    }
    program.press("ctrl+alt+a");
    ASSERT_TRUE(waitUntil([&] { return Fassung::takeFiles(recordings).size() == 2; }));
    program.press("ctrl+3");
    const QString voice = Fassung::voiceFile(recordings);
    const auto at = [&](double from, double to, double hertz) {
        return sound::amplitudeAt(sound::between(sound::read(voice), from, to), hertz);
    };
    // With the run-up the retake starts at film time 4, so its voice, 3 s into neu.wav, comes at
    // about 7 s. Between 6 and 7 s it has only hum, and there a remnant of the first take would be
    // heard.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(voice) && at(8, 11, newerHertz) > 0.2; }));
    EXPECT_GT(at(1.5, 3.5, olderHertz), 0.2);
    EXPECT_LT(at(6.02, 12, olderHertz), 0.005); // Past the fade at the cut, before the section's start.
    EXPECT_EQ(program.terminate(), 0);
}

/// What the program has handed to the system to write since it started, in bytes.
qint64 bytesWrittenBy(const RunningProgram& program)
{
    // Linux counts in wchar the bytes passed to write calls, whether or not they have reached the
    // disk. A failure gives -1, which the caller has to rule out before it compares with an upper
    // bound.
    QFile io(QString("/proc/%1/io").arg(program.processId()));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("wchar: "))
            return line.sliced(7).toLongLong();
    }
    return -1;
}

TEST(Fassung, AReopenedProjectKeepsItsVoiceFileAndAChoiceStaysShownWhileTheVoiceIsMade)
{
    constexpr int minutes = 10;
    const TestFolder folder;
    Script script;
    // 600 / 9 gives 66 sections of 7 s with 2 s between them. The last runs from 586 to 593 s and
    // so still lies within the ten minutes of the takes.
    for (int i = 0; i < minutes * 60 / 9; ++i)
        script.append({QString("Szene %1").arg(i + 1), i * 9 + 1.0, i * 9 + 8.0, "Die Kräne heben."});
    const QString project = folderOf(folder.write("Hafen/sprechertext.json", compactJson(listToJson(script))));
    folder.write("Hafen/velisto.json", R"({"ohneVideo": true})");
    const QString recordings = project + "/Aufnahmen";
    QDir().mkpath(recordings);
    for (const auto& [name, hertz] : {std::pair{"10-10-00", olderHertz}, {"10-11-00", newerHertz}}) {
        runTool("sox", {"-n", "-r", "48000", "-b", "24", recordings + "/Take 2025-03-14 " + name + ".wav", "synth",
                        QString::number(minutes * 60), "sine", QString::number(hertz), "vol", "0.25"});
    }
    const QString voice = Fassung::voiceFile(recordings);
    // The picker is awaited first, because the notice about assembling is also absent before the
    // listening view is open, and its absence would then prove nothing.
    const auto listenUntilAssembled = [&](const RunningProgram& program) {
        program.awaitShown("Bühne");
        program.press("ctrl+3");
        program.awaitShown("Neueste .*");
        program.awaitGone("Fassung wird zusammengestellt …");
    };
    std::optional<VoiceRecord::Identity> written;
    {
        RunningProgram program({.project = project});
        listenUntilAssembled(program);
        // Noted while the first run still has the project open, as the state that the second run
        // must leave untouched.
        written = VoiceRecord::Identity::of(voice);
        ASSERT_TRUE(written);
        EXPECT_EQ(program.terminate(), 0);
    }

    RunningProgram program({.project = project});
    listenUntilAssembled(program);
    EXPECT_EQ(VoiceRecord::Identity::of(voice), written);
    // Even a rewrite that left the same identity would show here, since it takes at least the size
    // of the voice. A twentieth of it leaves room for settings and other small writes.
    EXPECT_THAT(bytesWrittenBy(program), testing::AllOf(testing::Ge(0), testing::Lt(written->size / 20)));

    // The row that is then heard shows the choice, and the voice has it soon after.
    program.click("Neueste .*");
    program.press("End");
    program.press("Return");
    program.click("0:01.0");
    const auto heardAt = [&](double hertz) {
        return sound::amplitudeAt(sound::between(sound::read(voice), 3, 4), hertz) > 0.2;
    };
    // Takes the topmost picker on the screen, whether it shows the newest take or the chosen one.
    // Menu items are left out because the open list has entries of the same names. Without any
    // picker the name is empty.
    const auto firstPicker = [&] {
        std::optional<ScreenReader::Element> first;
        for (const ScreenReader::Element& element : program.read()) {
            const bool picker = element.name.startsWith("Neueste (") || element.name == "14.03. 10:10:00";
            if (picker && element.shown && element.role != "menu item"
                && (!first || element.place.y() < first->place.y()))
                first = element;
        }
        return first ? first->name : QString();
    };
    ASSERT_TRUE(waitUntil([&] {
        // Checked at every poll, not just at the end, so a picker that falls back to "Neueste ("
        // for a moment while the voice is being made fails the test.
        EXPECT_THAT(firstPicker().toStdString(), testing::Not(testing::StartsWith("Neueste (")));
        return heardAt(olderHertz);
    }));
    program.awaitShown("14.03. 10:10:00");
    // Size and times may change with the new choice, but the same inode shows that the voice was
    // updated in place and not replaced by another file.
    EXPECT_EQ(VoiceRecord::Identity::of(voice)->inode, written->inode);
    EXPECT_EQ(program.terminate(), 0);
}

} // namespace
} // namespace velisto
