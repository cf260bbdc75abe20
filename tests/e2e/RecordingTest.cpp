/*
 * Records clicks of known spacing through a private sound server and looks for them in the files
 * the program leaves. One test ends the program in mid-take, the other kills it three times and
 * expects each take to be recovered at the next start. When a recording starts relative to the
 * clicks is not fixed, so the tests compare distances between clicks and not their absolute times.
 * The sound server is declared before the programs and so outlives them.
 */
#include "base/Json.h"
#include "base/Paths.h"
#include "fassung/VoiceFile.h"
#include "support/ModelFixture.h"
#include "support/RunningProgram.h"
#include "support/Sound.h"

#include <csignal>

namespace velisto {
namespace {

using testing::SizeIs;

TEST(Recording, TheHotKeyRecordsAndEndingTheProgramInMidTakeKeepsAllOfIt)
{
    const TestFolder folder;
    const QString project = folderOf(folder.write("Hafen/sprechertext.json", compactJson(listToJson(sampleScript()))));
    folder.write("Hafen/velisto.json", R"({"ohneVideo": true})");
    const QString clicks = sound::write(folder / "klicks.wav", sound::clicks(1.5, {0.3, 0.7, 1.1}));
    const PrivateSoundServer server;
    RunningProgram program({.project = project});
    program.awaitShown("Bühne");

    program.press("ctrl+alt+a");
    program.awaitShown("Tonaufnahme: Aufnahme .*");
    runTool("paplay", {"-d", "micfeed", clicks});
    // Ends the program without stopping the take first, which is the case under test.
    EXPECT_EQ(program.terminate(), 0);

    const QStringList files = folder.entries("Hafen/Aufnahmen");
    ASSERT_THAT(files, SizeIs(1));
    const std::vector<double> heard = sound::onsets(sound::read(project + "/Aufnahmen/" + files[0]));
    ASSERT_THAT(heard, SizeIs(3));
    // The first and third clicks were written at 0.3 and 1.1 s, hence 0.8 s apart.
    EXPECT_NEAR(heard[2] - heard[0], 0.8, 0.001);
}

TEST(Recording, AProgramThatIsKilledInMidTakeFindsTheTakeWhenItIsOpenedAgain)
{
    const TestFolder folder;
    const QString project = folderOf(folder.write("Hafen/sprechertext.json", compactJson(listToJson(sampleScript()))));
    folder.write("Hafen/velisto.json", R"({"ohneVideo": true})");
    const QString recordings = project + "/Aufnahmen";
    std::vector<double> every(12);
    // Gives 0.5, 1.5 and so on up to 11.5: one click in the middle of each second.
    std::ranges::generate(every, [second = 0.5]() mutable { return second++; });
    const QString clicks = sound::write(folder / "klicks.wav", sound::clicks(12, every));
    const PrivateSoundServer server;

    sound::Samples newest;
    qsizetype found = 0;
    for (const int seconds : {2, 6, 9}) {
        int recorded = 0;
        {
            // This program and the speaker live only in the inner block, so both are gone before
            // the project is opened again.
            RunningProgram program({.project = project});
            program.awaitShown("Bühne");
            Service speaker;
            speaker.launch("paplay", {"-d", "micfeed", clicks});
            program.press("ctrl+alt+a");
            // For 6 the pattern accepts 0:06 to 0:09 and 0:10 to 0:59, so a second that was never
            // read does not make the wait miss.
            const QString shown =
                program.awaitElement("Tonaufnahme: Aufnahme 0:(0[" + QString::number(seconds) + "-9]|[1-5]\\d)").name;
            ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
            ASSERT_EQ(program.awaitExit(), -1);
            recorded = shown.right(2).toInt(); // At least, when it was killed.
        }
        // The interrupted recording does not count as a take yet; only the next start turns it
        // into one. The count is therefore still that of the earlier rounds.
        EXPECT_THAT(Fassung::takeFiles(recordings), SizeIs(found));

        RunningProgram program({.project = project});
        program.awaitShown("Take .* nach einem Absturz wiederhergestellt \\(0:0\\d\\)\\.");
        const QStringList takes = Fassung::takeFiles(recordings);
        ASSERT_THAT(takes, SizeIs(++found));
        // Relies on `takeFiles` listing the newest take last.
        newest = sound::read(takes.last());
        // Of what had been recorded when it was killed, at most the last second is missing.
        const double length = static_cast<double>(newest.size()) / sound::defaultRate;
        // With 6 s shown, the take may last 5 to 7.5 s and must hold at least four clicks.
        EXPECT_GE(length, recorded - 1) << recorded;
        EXPECT_LE(length, recorded + 1.5) << recorded;
        const std::vector<double> heard = sound::onsets(newest);
        ASSERT_THAT(heard, SizeIs(testing::Ge(recorded - 2))) << recorded;
        // A gap other than 1 s would mean that sound was lost or repeated inside the take.
        for (size_t index = 1; index < heard.size(); ++index)
            EXPECT_NEAR(heard[index] - heard[index - 1], 1, 0.001) << recorded;
        EXPECT_EQ(program.terminate(), 0);
    }

    // The voice is assembled from the newest take, as from any other.
    RunningProgram program({.project = project});
    // Compares seconds 1 to 5 only, a stretch that the newest take, from the round of at least 9
    // s, surely covers. The voice may not exist at first, so its existence is checked before it is
    // read.
    const auto heardInTheVoice = [&] {
        const QString voice = Fassung::voiceFile(recordings);
        return QFile::exists(voice)
               && sound::onsets(sound::between(sound::read(voice), 1, 5))
                      == sound::onsets(sound::between(newest, 1, 5));
    };
    EXPECT_TRUE(waitUntil(heardInTheVoice));
    EXPECT_THAT(folder.entries("Hafen/Aufnahmen").filter(".laufend"), testing::IsEmpty());
}

} // namespace
} // namespace velisto
