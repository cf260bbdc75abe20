/*
 * Drives a prompter model through recording a section again, either as a retake asked for by
 * section or as a repeat in the middle of a take. The fixture first pins two sections to an older
 * take; a retake or repeat that counts removes the pin of its section, so the tests read the
 * outcome from the keys left in the saved choices. Time moves when a test calls advance, while
 * starts and stops that come later are met with waitUntil. Recorder writes have to be finished
 * before choices, notices or take files are looked at.
 */
#include "base/Paths.h"
#include "support/ListeningFixture.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

using namespace testing;

class Retakes : public ListeningFixture {
protected:
    // Both choices name the older take and the third section has none. A missing "Mitte"
    // afterwards therefore means that a newer take took over, and two keys mean that nothing was
    // replaced.
    Retakes()
    {
        writeTakes();
        EXPECT_TRUE(
            succeeded(Fassung::saveChoices(OwnFolders{}, {{"Anfang", olderTake}, {"Mitte", olderTake}}, recordings)));
    }

    /// The explanation stays in front of what the recorder says of the take that it ended.
    void expectExplainedThenSaved(const QString& explanation)
    {
        // The part beginning with "Gespeichert" joins the notice once the take is written; until
        // then the explanation stands alone.
        model.recorder.finishWrites();
        const QString saved = "Gespeichert: " + fileNameOf(model.recorder.lastTakeURL()) + " (";
        EXPECT_TRUE(model.recorder.notice().startsWith(explanation + " " + saved)) << model.recorder.notice();
        EXPECT_TRUE(model.recorder.noticeClearsItself());
    }

    QStringList chosenSections()
    {
        // A choice is dropped when the take is saved, not when it is spoken, so reading the folder
        // earlier would still show the old keys.
        model.recorder.finishWrites();
        return Fassung::loadChoices(recordings).keys();
    }
};

TEST_F(Retakes, FromAListeningRowStopsByItselfAndReturnsWithTheNewTake)
{
    ASSERT_TRUE(listen());
    model.retakeFromListening(fassung.rows()[1]);
    EXPECT_FALSE(model.listening());
    EXPECT_EQ(model.clock.time(), 4);
    // The retake runs from 4 to 10.5. After 6.45 s the clock is at 10.45 and recording goes on;
    // another 0.1 s passes the end and stops it without a key press.
    advance(6.45);
    EXPECT_TRUE(model.recorder.isOn());
    advance(0.1);
    EXPECT_TRUE(model.recorder.isOff());
    const QString explanation = "„Mitte“ neu aufgenommen. Die Fassung nimmt ab jetzt diese Aufnahme.";
    EXPECT_EQ(model.recorder.notice(), explanation);
    expectExplainedThenSaved(explanation);

    ASSERT_TRUE(waitUntil([this] { return model.listening(); }) && finished());
    // Listening resumes where the retake ended, not at the start of the section.
    EXPECT_NEAR(fassung.player.time(), 10.5, 0.05);
    EXPECT_EQ(recordings + '/' + fassung.rows()[1].pick, model.recorder.lastTakeURL());
    EXPECT_THAT(chosenSections(), ElementsAre("Anfang"));
}

TEST_F(Retakes, TheEndOfTheFilmStopsOne)
{
    ASSERT_TRUE(attachFilm(media::writeFilm(project + "/Film.mp4", {.seconds = 5})));
    model.retakeSection(0);
    EXPECT_EQ(model.clock.time(), 0);
    // The film ends at 5 s, so 5.1 s runs past it. This stop counts as a completed retake: the pin
    // of "Anfang" goes.
    advance(5.1);
    ASSERT_TRUE(waitUntil([this] { return model.recorder.isOff(); }));
    EXPECT_THAT(chosenSections(), ElementsAre("Mitte"));
}

TEST_F(Retakes, OneThatIsGivenUpLeavesTheChoiceAlone)
{
    model.retakeSection(1);
    advance(3);
    // Stopped by hand at 7, before the end at 10.5, the retake is given up. Its end must be
    // cleared as well, or it would cut off the next recording.
    model.toggleRecording();
    advance(0.1);
    EXPECT_EQ(model.retakeEnd, std::nullopt);
    EXPECT_THAT(chosenSections(), SizeIs(2));

    model.seek(5);
    model.toggleRecording();
    // This ordinary recording runs from 5 to 12. It passes 10.5 without stopping, and although it
    // covers "Mitte" it leaves both choices in place.
    advance(7);
    EXPECT_TRUE(model.recorder.isOn());
    model.toggleRecording();
    EXPECT_THAT(chosenSections(), SizeIs(2));
}

TEST_F(Retakes, FirstEndTheRunningRecording)
{
    model.toggleRecording();
    advance(1);
    // The running take ends at once, but the new one starts later, so off is checked directly and
    // on is waited for.
    model.retakeSection(2);
    EXPECT_TRUE(model.recorder.isOff());
    ASSERT_TRUE(waitUntil([this] { return model.recorder.isOn(); }));
    EXPECT_EQ(model.clock.time(), 10);
    EXPECT_EQ(model.retakeEnd, 16.5);
}

TEST_F(Retakes, WaitForTheCameraToFinishItsMovieButNotForEver)
{
    model.camera.enabled = true;
    model.toggleRecording();
    emit camera.opened();
    emit camera.movieStarted(hostClock.now());
    // The test sends no signal that the movie has ended. The retake below must hold back at first
    // and then start all the same.
    model.toggleRecording();

    model.retakeSection(1);
    EXPECT_TRUE(model.recorder.isOff());
    ASSERT_TRUE(waitUntil([this] { return model.recorder.isOn(); }));
    advance(0.1);
    EXPECT_EQ(model.retakeEnd, 10.5);
}

TEST_F(Retakes, OfAFreeTakeReplacesItAndReturnsToListening)
{
    model.mode = PrompterMode::frei;
    // Ends a free take with the space bar after the given time and waits for its file, since
    // listening needs the written take.
    const auto speak = [this](double seconds) {
        advance(seconds);
        model.spaceBar();
        model.recorder.finishWrites();
    };
    model.seek(3);
    model.spaceBar();
    speak(2);
    ASSERT_TRUE(listen());

    model.retakeFromListening(fassung.rows().at(0));
    // The first take ran from 3 to 5. The new one ends after 1 s, at 4, and the single row shows
    // that it replaced the old one instead of joining it.
    speak(1);
    ASSERT_TRUE(waitUntil([this] { return model.listening(); }) && finished());
    ASSERT_EQ(fassung.rows().size(), 1);
    EXPECT_NEAR(fassung.rows()[0].ende, 4, 0.05);
}

TEST_F(Retakes, AMicrophoneThatFailsToStartLeavesNothingPending)
{
    ASSERT_TRUE(listen());
    microphones.refusal = Error{"Belegt."};
    model.retakeFromListening(fassung.rows()[0]);
    // The refused start has to clear both the planned end and the wish to return to listening;
    // otherwise a later recording would inherit them.
    advance(0.1);
    EXPECT_FALSE(model.resumeListening);
    EXPECT_EQ(model.retakeEnd, std::nullopt);
}

TEST_F(Retakes, AreRefusedWithAReason)
{
    // The script has three sections, so index 3 is one past the last and must start nothing.
    model.retakeSection(3);
    EXPECT_TRUE(model.recorder.isOff());

    microphones.granted = Microphones::Access::notDetermined;
    model.toggleRecording();
    EXPECT_EQ(model.retakeBlocker(), "Wartet auf die Freigabe des Mikrofons.");
    // The second toggle withdraws the recording that was waiting for permission, so that the next
    // reason can show.
    model.toggleRecording();
    model.beginEditing();
    EXPECT_EQ(model.retakeBlocker(), "Erst den Editor im Hauptfenster schließen.");
    model.retakeSection(0);
    EXPECT_TRUE(model.recorder.isOff());
    // The test has not closed the editor, yet the reason given is now the reading mode.
    model.mode = PrompterMode::frei;
    EXPECT_EQ(model.retakeBlocker(), "Geht nur unter „Vom Skript lesen“.");
}

TEST_F(Retakes, RepeatingGoesBackToTheSectionAndBeginsANewTake)
{
    EXPECT_FALSE(model.canRepeatSection());
    model.seek(5);
    model.toggleRecording();
    advance(3);
    model.repeatSection();
    EXPECT_EQ(model.clock.time(), 4);
    EXPECT_TRUE(model.playing());
    const QString explanation = "„Mitte“ noch einmal. Die Fassung nimmt ab hier die neue Aufnahme.";
    EXPECT_EQ(model.recorder.notice(), explanation);
    advance(0.1);
    expectExplainedThenSaved(explanation);

    // The clock went back from 8 to 4, so 7 s more carries the new take beyond the end of "Mitte".
    advance(7);
    EXPECT_THAT(chosenSections(), SizeIs(2)); // Only the stumble has been saved so far.
    model.toggleRecording();
    EXPECT_THAT(chosenSections(), ElementsAre("Anfang"));
    EXPECT_THAT(Fassung::takeFiles(recordings), SizeIs(4));
}

TEST_F(Retakes, ARepeatKeepsTheChoiceOfASectionWhereItHeardNothingButZeros)
{
    model.seek(5);
    model.toggleRecording();
    advance(3);
    model.repeatSection();
    // The gate stays shut, or the microphone is muted, while "Mitte" should be read again.
    advance(7, 0);
    model.toggleRecording();
    EXPECT_THAT(chosenSections(), ElementsAre("Anfang", "Mitte"));

    model.seek(5);
    model.toggleRecording();
    advance(3);
    model.repeatSection();
    // A gate that opens for each word: the take reads "Mitte" again.
    for (int word = 0; word < 12; ++word) {
        advance(0.3);
        advance(0.3, 0);
    }
    model.toggleRecording();
    EXPECT_THAT(chosenSections(), ElementsAre("Anfang"));
}

TEST_F(Retakes, ATakeRecoveredAfterAKillKeepsTheRepeatAsAStoppedOneDoes)
{
    // The repeat is read, or only a shut gate is heard.
    for (const float level : {0.25F, 0.0F}) {
        // The first pass removes "Mitte" from the choices, so they are set again for the silent
        // one.
        ASSERT_TRUE(
            succeeded(Fassung::saveChoices(OwnFolders{}, {{"Anfang", olderTake}, {"Mitte", olderTake}}, recordings)));
        std::optional<PrompterModel> killed(std::in_place, store, platform());
        killed->openProject(project);
        killed->seek(5);
        killed->toggleRecording();
        advance(*killed, 3);
        killed->repeatSection();
        for (int half = 0; half < 14; ++half) { // On a disk that keeps up with every write of the draft.
            advance(*killed, 0.5, level);
            killed->recorder.finishWrites();
        }
        // Destroying the model without stopping the recording leaves the draft on disk, which the
        // next model finds when it opens the project.
        killed.reset(); // Without a word: the run was killed.

        PrompterModel next(store, platform());
        next.openProject(project);
        next.recorder.finishWrites();
        EXPECT_TRUE(next.recorder.notice().contains("nach einem Absturz wiederhergestellt")) << next.recorder.notice();
        if (level > 0)
            EXPECT_THAT(Fassung::loadChoices(recordings).keys(), ElementsAre("Anfang"));
        else
            EXPECT_THAT(Fassung::loadChoices(recordings).keys(), ElementsAre("Anfang", "Mitte"));
    }
}

TEST(SectionToRepeat, InAGapItIsTheOneJustSpoken)
{
    const Script sections{{"", 0, 5}, {"", 7, 12}};
    // Before the first section the first is meant, and after the last the last. At 6, between 0–5
    // and 7–12, it is the section that ended at 5.
    for (const auto& [time, index] : {std::pair{-1, 0}, {6, 0}, {8, 1}, {20, 1}})
        EXPECT_EQ(PrompterModel::sectionToRepeat(sections, time), index) << time;
    EXPECT_EQ(PrompterModel::sectionToRepeat({}, 1), std::nullopt);
}

} // namespace
} // namespace velisto
