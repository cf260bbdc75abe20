#include "base/Json.h"
#include "base/Paths.h"
#include "support/ModelFixture.h"
#include "support/RunningProgram.h"
#include "support/Sound.h"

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
    EXPECT_EQ(program.terminate(), 0);

    const QStringList files = folder.entries("Hafen/Aufnahmen");
    ASSERT_THAT(files, SizeIs(1));
    const std::vector<double> heard = sound::onsets(sound::read(project + "/Aufnahmen/" + files[0]));
    ASSERT_THAT(heard, SizeIs(3));
    EXPECT_NEAR(heard[2] - heard[0], 0.8, 0.001);
}

} // namespace
} // namespace velisto
