#include "base/Paths.h"
#include "support/ModelFixture.h"
#include "support/Sound.h"

namespace velisto {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

class Recording : public ModelFixture {
protected:
    QStringList takesIn(const QString& subfolder = "Projekt/Aufnahmen") const
    {
        return folder.entries(subfolder).filter("Take ");
    }

    void record(double seconds)
    {
        model.toggleRecording();
        advance(seconds);
    }

    const QString project = openProjectWith(sampleScript());
    Recorder& recorder = model.recorder;
};

TEST_F(Recording, StartsAndStopsTheFilmAtNormalSpeed)
{
    model.rate = 1.25;
    record(2);
    EXPECT_TRUE(model.playing());
    EXPECT_EQ(model.rate(), 1);
    EXPECT_EQ(recorder.notice(), "Tempo für die Aufnahme auf 100 % gestellt, damit der Ton zum Film passt.");

    model.toggleRecording();
    EXPECT_FALSE(model.playing());
    recorder.finishWrites();
    EXPECT_EQ(folderOf(recorder.lastTakeURL()), project + "/Aufnahmen");
    EXPECT_NEAR(sound::read(recorder.lastTakeURL()).size(), 2 * 48000, 2);
}

TEST_F(Recording, TheFilmWaitsForTheMicrophoneAndForTheEditor)
{
    microphones.granted = Microphones::Access::notDetermined;
    model.toggleRecording();
    EXPECT_FALSE(model.playing());
    microphones.answer(true);
    EXPECT_TRUE(model.playing());

    model.toggleRecording();
    model.beginEditing();
    model.toggleRecording();
    EXPECT_TRUE(recorder.isOn());
    EXPECT_FALSE(model.playing());
}

TEST_F(Recording, ARewindBeginsANewTake)
{
    record(0.5);
    model.rewind();
    model.togglePlay();
    advance(0.25);
    model.shutDown();
    EXPECT_THAT(takesIn(), SizeIs(2));
}

TEST_F(Recording, InTheFreeModeSpaceResumesTheFilmOrEndsTheRun)
{
    model.mode = PrompterMode::frei;
    model.spaceBar();
    advance(1);
    model.togglePlay();
    advance(0.5);
    model.spaceBar();
    EXPECT_TRUE(recorder.isOn() && model.playing());
    advance(1);
    model.spaceBar();
    EXPECT_TRUE(recorder.isOff() && !model.playing());
    recorder.finishWrites();
    EXPECT_THAT(takesIn("Projekt/Aufnahmen/Frei"), SizeIs(2));
}

TEST_F(Recording, AChangeOfModeEndsTheRunAndTheTakeKeepsItsMode)
{
    record(1);
    model.mode = PrompterMode::frei;
    EXPECT_TRUE(recorder.isOff());
    EXPECT_EQ(recorder.notice(), "Aufnahme beendet, weil der Modus gewechselt hat. Zum Weitermachen Strg+Alt+A.");
    recorder.finishWrites();
    EXPECT_THAT(takesIn(), SizeIs(1));
}

TEST_F(Recording, ATakeStaysWithItsProject)
{
    record(1);
    openProjectWith(sampleScript(), "Anderes");
    EXPECT_TRUE(recorder.isOff());
    EXPECT_FALSE(recorder.isSaving());
    EXPECT_THAT(takesIn(), SizeIs(1));
    EXPECT_THAT(takesIn("Anderes/Aufnahmen"), IsEmpty());
}

TEST_F(Recording, QuittingRightAfterAStopWaitsForTheTake)
{
    model.seek(25);
    record(1);
    model.toggleRecording();
    model.shutDown();
    EXPECT_THAT(takesIn(), SizeIs(1));
}

} // namespace
} // namespace velisto
