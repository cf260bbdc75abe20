/*
 * Checks that a recording keeps step with the film and that its take survives whatever ends it: a
 * stop, a lost microphone, a change of mode or project, quitting, or a killed run.
 * `toggleRecording` starts and ends a run, `advance` lets time pass in between, and the recorder
 * writes the file in the background. A test therefore calls `finishWrites` before it reads a take,
 * unless the step under test has to do the waiting itself.
 */
#include "base/Paths.h"
#include "model/RecordingActions.h"
#include "support/ModelFixture.h"
#include "support/Sound.h"

#include <QDir>
#include <QRegularExpression>

namespace velisto {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

class Recording : public ModelFixture {
protected:
    QStringList takesIn(const QString& subfolder = "Projekt/Aufnahmen") const
    {
        // Goes by the name, so a book, a voice file or the subfolder of the free takes is not
        // counted.
        return folder.entries(subfolder).filter("Take ");
    }

    // Leaves the recording running, so that each test can end it in its own way.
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
    // Two seconds at 48000 samples a second make 96000, give or take two samples.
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
    // The recorder goes on without the film here, because the editor is open.
    model.toggleRecording();
    EXPECT_TRUE(recorder.isOn());
    EXPECT_FALSE(model.playing());
}

TEST_F(Recording, ALostMicrophoneStopsTheFilmWhereItWasAndSaysSoUntilTheSpeakerGoesOn)
{
    record(2);
    microphones.breakDown();
    EXPECT_TRUE(recorder.isOff());
    EXPECT_FALSE(model.playing());
    // Time goes on for another second, but the film has to stay at 2 s.
    advance(1);
    EXPECT_DOUBLE_EQ(model.clock.time(), 2);
    recorder.finishWrites();
    EXPECT_NEAR(sound::read(recorder.lastTakeURL()).size(), 2 * 48000, 2);
    EXPECT_TRUE(recorder.notice().endsWith("Aufnahme beendet, bisheriger Ton ist gespeichert.")) << recorder.notice();
    EXPECT_FALSE(recorder.noticeClearsItself());
    model.seek(1);
    EXPECT_EQ(recorder.notice(), "");
}

TEST_F(Recording, ARewindBeginsANewTake)
{
    record(0.5);
    model.rewind();
    // The recording is not switched on again: the run outlasts the rewind, and playing on gives it
    // a second file.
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
    // With the film paused in a run, the space bar starts the film again. The next press finds it
    // playing and ends the run. Each stretch of playing leaves its own take, hence two.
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
    const QString explanation = "Aufnahme beendet, weil der Modus gewechselt hat. Zum Weitermachen Strg+Alt+A.";
    EXPECT_EQ(recorder.notice(), explanation);
    recorder.finishWrites();
    // The take is saved after the switch to the free mode, yet lies in the folder of the mode it
    // was recorded in.
    EXPECT_THAT(takesIn(), SizeIs(1));
    EXPECT_EQ(recorder.notice(), explanation + " Gespeichert: " + takesIn()[0] + " (0:01)");
}

TEST_F(Recording, ATakeStaysWithItsProject)
{
    record(1);
    openProjectWith(sampleScript(), "Anderes");
    EXPECT_TRUE(recorder.isOff());
    // Nothing is left to save as soon as the other project is open, so opening it has to wait for
    // the write.
    EXPECT_FALSE(recorder.isSaving());
    EXPECT_THAT(takesIn(), SizeIs(1));
    EXPECT_THAT(takesIn("Anderes/Aufnahmen"), IsEmpty());
}

TEST_F(Recording, WhatAKilledRunWasRecordingIsInTheVoiceAndTheBookOfTheNextRun)
{
    for (const PrompterMode mode : {PrompterMode::lesen, PrompterMode::frei}) {
        // Held in an optional so that it can be destroyed in the middle of a take, before the next
        // model opens the same project.
        std::optional<PrompterModel> killed(std::in_place, store, platform());
        killed->openProject(project);
        killed->mode = mode;
        killed->toggleRecording();
        for (int half = 0; half < 15; ++half) { // On a disk that keeps up with every write of the draft.
            advance(*killed, 0.5);
            killed->recorder.finishWrites();
        }
        killed.reset(); // Without a word: the run was killed.

        PrompterModel next(store, platform());
        next.openProject(project);
        next.recorder.finishWrites();
        const QString recordings = project + (mode == PrompterMode::frei ? "/Aufnahmen/Frei" : "/Aufnahmen");
        const QStringList takes = QDir(recordings).entryList({"Take *.wav"});
        ASSERT_THAT(takes, SizeIs(1));
        // 15 steps of 0.5 s make 7.5 s. Up to a second may be missing, the part that had not
        // reached the draft, which is why the notice may name 0:06 or 0:07.
        EXPECT_NEAR(sound::read(recordings + '/' + takes[0]).size(), 7.5 * 48000, 48000);
        const QRegularExpression told(
            "^Take .* nach einem Absturz wiederhergestellt \\((0:0[67]|0:00\\.0–0:0[67]\\.\\d)\\)\\.$");
        EXPECT_TRUE(told.match(next.recorder.notice()).hasMatch()) << next.recorder.notice();

        if (mode == PrompterMode::lesen) {
            next.fassung.refresh(next);
            ASSERT_TRUE(waitUntil([&] {
                settle();
                return !next.fassung.working() && !next.fassung.rows().isEmpty();
            }));
            // The take ends before the second section is covered, so only the first one gets a
            // pick.
            EXPECT_EQ(next.fassung.rows()[0].pick, takes[0]);
            EXPECT_EQ(next.fassung.rows()[1].pick, "");
        } else {
            ASSERT_THAT(next.book().takes, SizeIs(1));
            EXPECT_EQ(next.book().takes[0].teile[0].datei, takes[0]);
            EXPECT_NEAR(next.book().takes[0].ende, 7.5, 1);
        }
        // Gives the second mode an empty folder, without the take and the voice of the first.
        QDir(project + "/Aufnahmen").removeRecursively();
    }
}

TEST_F(Recording, QuittingRightAfterAStopWaitsForTheTake)
{
    model.seek(25);
    record(1);
    model.toggleRecording();
    // There is no `finishWrites` before this on purpose: shutting down has to wait for the file.
    model.shutDown();
    EXPECT_THAT(takesIn(), SizeIs(1));
}

TEST_F(Recording, QuittingDuringATakeWaitsForItWithTheWindowOpenAndSaysSo)
{
    record(1);
    bool quit = false;
    // The first call ends the recording and keeps the callback until the take is saved. Further
    // calls are refused as well, but their callbacks are never run, so the program ends once.
    EXPECT_FALSE(model.readyToQuit([&] { quit = true; }));
    EXPECT_TRUE(recorder.isOff());
    EXPECT_EQ(recorder.notice(), "Der Take wird noch gespeichert. Velisto endet, sobald er auf dem Datenträger liegt.");
    EXPECT_FALSE(model.readyToQuit([&] { ADD_FAILURE() << "asked twice"; }));
    ASSERT_TRUE(waitUntil([&] { return quit; }));
    EXPECT_THAT(takesIn(), SizeIs(1));
    EXPECT_TRUE(model.readyToQuit([] {}));
}

TEST_F(Recording, CutsTheChosenTakeIntoAFolderBesideIt)
{
    record(5);
    model.toggleRecording();
    recorder.finishWrites();
    const QString take = recorder.lastTakeURL();
    // The answers to two file dialogs in turn: a real take, then a file that is named like sound
    // but holds text.
    panels.paths = {take, folder.write("kaputt.wav", "kein Ton")};

    RecordingActions::cutTake(model);
    ASSERT_TRUE(waitUntil([&] { return !panels.revealed.isEmpty(); }));
    EXPECT_EQ(panels.requests.last().startFolder, project + "/Aufnahmen");
    EXPECT_EQ(recorder.notice(),
              "1 Abschnitte geschnitten → „" + stemOf(take) + "“; ohne Ton übersprungen: Mitte, Schluss");
    EXPECT_TRUE(QFile::exists(panels.revealed[0] + "/Anfang.wav"));

    RecordingActions::cutTake(model);
    EXPECT_TRUE(waitUntil(
        [&] { return recorder.notice() == "Schneiden fehlgeschlagen: Die Datei ist keine lesbare Tondatei."; }));

    openProjectWith({}, "Leer");
    RecordingActions::cutTake(model);
    EXPECT_EQ(recorder.notice(), "Erst einen Sprechertext mit Zeiten laden.");
    // Still two: without a script the cut is refused before a dialog opens.
    EXPECT_THAT(panels.requests, SizeIs(2));
}

TEST_F(Recording, ANewFolderIsKeptWithTheProjectAndTakesNoPendingTakeAlong)
{
    model.mode = PrompterMode::frei;
    record(1);
    // The take may still be unwritten when the folder changes. It belongs to the old folder, so
    // the book of the new one stays empty, and the take turns up once the project's own folder is
    // back.
    model.toggleRecording();
    panels.paths = {folder / "Woanders"};
    RecordingActions::chooseFolder(model);
    EXPECT_EQ(recorder.notice(), "Neue Aufnahmen landen in „" + folder / "Woanders" + "“.");
    EXPECT_THAT(model.book().takes, IsEmpty());
    EXPECT_EQ(PrompterModel(store, platform()).recordingsFolder(), folder / "Woanders");
    // The choice is stored with the project, so the general setting stays empty.
    EXPECT_EQ(store.read<QString>("rec.folder"), "");

    // The chosen folder has no recordings yet, so a notice appears and no folder is opened. Only
    // the later call, back in the project's own folder, opens one.
    RecordingActions::showFolder(model);
    EXPECT_EQ(recorder.notice(), "Noch keine Aufnahmen. Sie landen in „" + folder / "Woanders" + "“.");

    RecordingActions::setFolder(model, {});
    EXPECT_THAT(model.book().takes, SizeIs(1));
    RecordingActions::showFolder(model);
    EXPECT_EQ(panels.openedFolders, QStringList{project + "/Aufnahmen"});
}

// Uses the plain fixture because `Recording` opens a project as it is built. A second model on the
// same store shows that the choice was saved, and an empty path brings the default back.
TEST_F(ModelFixture, WithoutAProjectTheRecordingsFolderIsASetting)
{
    RecordingActions::setFolder(model, folder / "Woanders");
    EXPECT_EQ(PrompterModel(store, platform()).recordingsFolder(), folder / "Woanders");
    RecordingActions::setFolder(model, {});
    EXPECT_EQ(PrompterModel(store, platform()).recordingsFolder(), Recorder::defaultFolder());
}

} // namespace
} // namespace velisto
