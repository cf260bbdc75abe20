/*
 * Takes free recordings through their whole life: recorded, recognised, replaced, deleted and
 * undone, saved, played, adopted as a script and exported. Takes come into the book either by
 * speak(), which moves the clock while the recorder runs, or directly by addTake(). Checks look at
 * the model's book in memory and at the stored one, because edits are written with a delay and
 * must still survive a quick exit. A group of tests puts damaged, locked or unexpected book files
 * in place to pin down that existing content is set aside or left alone, but not overwritten.
 */
#include "support/FreeTakes.h"

#include "base/Paths.h"
#include "model/ProjectActions.h"
#include "model/RecordingActions.h"
#include "support/Sound.h"

namespace velisto {

namespace {

using testing::ElementsAre;
using Status = FreeTake::Status;

class FreeTakes : public FreeTakesFixture {
protected:
    /// Speaks for so long with the recorder on, and waits for the take to be handed over.
    void speak(double seconds)
    {
        // Time advanced before the film plays would not count towards the take and would make it
        // too short.
        ASSERT_TRUE(waitUntil([this] { return model.playing(); }));
        advance(seconds);
        model.toggleRecording();
        model.recorder.finishWrites();
    }
};

} // namespace

TEST_F(FreeTakes, ARecordingEntersTheBookUnlessItIsTooShort)
{
    model.seek(5);
    model.toggleTake();
    speak(0.2);
    // A take of 0.2 seconds leaves nothing behind: no entry in the book, no sound file and no
    // notice claiming that it was saved.
    EXPECT_TRUE(model.book().takes.isEmpty());
    EXPECT_THAT(folder.entries("Projekt/Aufnahmen/Frei"), ElementsAre());
    EXPECT_FALSE(model.recorder.notice().contains("gespeichert")) << model.recorder.notice();

    model.seek(5);
    model.toggleTake();
    speak(2);
    ASSERT_EQ(stored().takes.size(), 1);
    EXPECT_NEAR(stored().takes[0].start, 5, 0.05);
    EXPECT_NEAR(stored().takes[0].ende, 7, 0.05);
    // The take is in the book before its words are known, and its status shows that recognition is
    // still running.
    EXPECT_EQ(model.book().takes[0].status, Status::laeuft);
}

TEST_F(FreeTakes, TheNoticeThatTextIsBeingRecognisedGoesWhenTheWordsAreThere)
{
    for (const bool noticeReplaced : {false, true}) {
        // Held back so that the notice can be examined while recognition is still pending.
        speech.isHeld = true;
        // The second round records elsewhere in the film, so its take does not meet the one from
        // the first round.
        model.seek(noticeReplaced ? 20 : 5);
        model.toggleTake();
        speak(2);
        EXPECT_TRUE(model.recorder.notice().endsWith("gespeichert, Text wird erkannt …")) << model.recorder.notice();
        if (noticeReplaced)
            model.recorder.show("Etwas anderes");
        // The words are keyed by the sound file's name, which exists only after recording, and
        // must be in place before recognition is let go.
        speech.words[model.book().takes.last().teile[0].datei] = {{"eins", 0.1, 0.3}};
        speech.isHeld = false;
        ASSERT_TRUE(recognitionsEnd());
        // Only the recognition's own notice is cleared. One that has replaced it in the meantime
        // stays.
        EXPECT_EQ(model.recorder.notice(), noticeReplaced ? "Etwas anderes" : "") << noticeReplaced;
    }
}

TEST_F(FreeTakes, RecordingATakeAgainSwitchesToTheFreeModeAndReplacesIt)
{
    const QUuid old = addTake(65.3, 70, "alt");
    model.mode = PrompterMode::lesen;
    model.togglePlay();

    model.rerecord(old);
    EXPECT_EQ(model.mode(), PrompterMode::frei);
    EXPECT_EQ(model.replaceTakeID(), old);
    // 65.3 seconds are shown as one minute and 5.3 seconds.
    EXPECT_EQ(model.recorder.notice(),
              "Bereit ab 1:05.3: Video starten, sprechen, anhalten – der neue Take ersetzt den alten.");

    speak(1);
    ASSERT_EQ(model.book().takes.size(), 1);
    // The old take is swapped for a new one with its own id, not rewritten in place, and the mark
    // for replacing is cleared so that the next recording does not replace anything.
    EXPECT_NE(model.book().takes[0].id, old);
    EXPECT_NEAR(model.book().takes[0].start, 65.3, 0.05);
    EXPECT_EQ(model.replaceTakeID(), std::nullopt);
}

TEST_F(FreeTakes, RecordingAgainWithoutAMicrophoneIsNotCalledReady)
{
    microphones.refusal = MicCapture::Failure::noDevice();
    model.rerecord(addTake(1, 2, "alt"));
    EXPECT_EQ(model.recorder.notice(), "Mikrofon ließ sich nicht starten: Kein Mikrofon gefunden.");
}

TEST_F(FreeTakes, TheTickFindsTheTakeUnderTheFilmTimeAndTheFilmOutlastsTheTakes)
{
    const QUuid id = addTake(40, 41, "spät");
    // The last take ends at 41, and the length keeps two seconds beyond it.
    EXPECT_EQ(model.length(), 43);
    // A take includes its start but not its end: 40.0 is inside and 41.0 is not, so of two
    // adjoining takes only one can be current.
    for (const auto& [time, isInside] : {std::pair(39.9, false), {40.0, true}, {41.0, false}}) {
        model.seek(time);
        model.tick();
        EXPECT_EQ(model.currentTakeID() == id, isInside) << time;
    }
}

TEST_F(FreeTakes, DeletingMovesTheSelectionAndCanBeUndone)
{
    const QUuid first = addTake(0, 1, "eins");
    const QUuid second = addTake(1, 2, "zwei");
    const QUuid third = addTake(2, 3, "drei");
    const TakeBook whole = model.book();
    model.selectedTakeID = second;
    model.replaceTakeID = second;

    model.deleteTakeUndoably(second);
    // The selection moves on to the following take. Once the last take is deleted there is none,
    // so it falls back to the one before.
    EXPECT_EQ(model.selectedTakeID(), third);
    EXPECT_EQ(model.replaceTakeID(), std::nullopt);
    model.deleteTakeUndoably(third);
    EXPECT_EQ(model.selectedTakeID(), first);
    EXPECT_EQ(model.takeUndo.undoText(), "Take löschen");

    // Index 0 undoes both deletions in one go, and the selection returns to where it was before
    // the first.
    model.takeUndo.setIndex(0);
    EXPECT_EQ(stored(), whole);
    EXPECT_EQ(model.selectedTakeID(), second);

    // Text typed between undo and redo must survive. The redo has to remember the take as it is
    // then, because restoring the copy from the first deletion would bring back "zwei".
    model.setTakeText(second, "getippt");
    model.takeUndo.redo();
    EXPECT_FALSE(stored().find(second));
    model.takeUndo.undo();
    EXPECT_EQ(take(second).text, "getippt");
}

TEST_F(FreeTakes, NoUndoStepReachesIntoAnotherProject)
{
    model.deleteTakeUndoably(addTake(0, 1, "eins"));
    openProjectWith({}, "Anderes");
    EXPECT_FALSE(model.takeUndo.canUndo());
}

TEST_F(FreeTakes, EveryLetterTypedReachesTheBookAlsoWhenTheProgramQuitsOrTheBookIsClosedAtOnce)
{
    const std::vector<std::pair<QString, std::function<void()>>> leavings{
        {"Projektwechsel", [this] { openProjectWith({}, "Anderes"); }},
        {"Ordnerwechsel", [this] { RecordingActions::setFolder(model, folder / "Neue Aufnahmen"); }},
        {"Beenden", [this] { model.shutDown(); }},
    };
    constexpr int takeCount = 500;
    for (const auto& [name, leave] : leavings) {
        openProjectWith({}, name);
        // Fetched before leaving, since changing project or folder points the model at another
        // store.
        const FreeStore store = model.freeStore();
        const QUuid typed = addTake(0, 1, "x");
        // A long book takes a while to write, so that the last letters are still on their way when the user leaves.
        model.book.edit([](TakeBook& book) {
            // Starts at 1 because the typed take is already in the book, which makes 500 in all.
            // Each filler runs from 2i to 2i + 1, so none overlap.
            for (int i = 1; i < takeCount; ++i)
                book.takes.append({.start = 2.0 * i, .ende = 2.0 * i + 1, .text = "Füllung"});
        });
        for (qsizetype length = 1; length <= name.size(); ++length)
            model.setTakeText(typed, name.first(length));
        leave();

        // Loaded at once, without waiting, so leave() itself has to finish the pending writes.
        const Result<TakeBook> book = store.load();
        ASSERT_TRUE(book) << name;
        ASSERT_EQ(book->takes.size(), takeCount) << name;
        EXPECT_EQ(book->find(typed)->text, name);
        // Typed text no longer matches the recognised words, so their timings are dropped.
        EXPECT_TRUE(book->find(typed)->woerter.isEmpty()) << name;
    }
}

TEST_F(FreeTakes, AnUnreadableBookIsKeptBeforeItIsWrittenOver)
{
    // Cut off in the middle, so it cannot be parsed. Opening the project already sets it aside and
    // names the copy in its message.
    folder.write("Kaputt/Aufnahmen/Frei/takes.json", R"({"takes": [)");
    openProjectWith(sampleScript(), "Kaputt");
    EXPECT_TRUE(model.book().takes.isEmpty());
    EXPECT_TRUE(model.message().contains("„takes.unlesbar.json“")) << model.message();

    addTake(0, 1, "neu");
    EXPECT_EQ(contentsOf(folder / "Kaputt/Aufnahmen/Frei/takes.unlesbar.json"), R"({"takes": [)");
}

TEST_F(FreeTakes, ABookThatCannotBeKeptIsNotWrittenOver)
{
    const QString file = folder.write("Gesperrt/Aufnahmen/Frei/takes.json", "wertvoll");
    // Without read access no copy can be kept, so saving has to fail instead of replacing the
    // file.
    QFile::setPermissions(file, {});
    openProjectWith({}, "Gesperrt");
    addTake(0, 1, "neu");
    EXPECT_TRUE(model.message().startsWith("Takes ließen sich nicht speichern: ")) << model.message();

    QFile::setPermissions(file, QFile::ReadOwner);
    EXPECT_EQ(contentsOf(file), "wertvoll");
}

TEST_F(FreeTakes, ABookThatCouldNotBeSavedIsTriedOnceMoreOnQuitting)
{
    openProjectWith({}, "Voll");
    const QUuid typed = addTake(0, 1, "alt");
    const QString frei = folderOf(model.freeStore().bookFile());
    // Remembered so that the folder can be made writable again for the second attempt.
    const QFile::Permissions writable = QFile::permissions(frei);
    folder.makeReadOnly("Voll/Aufnahmen/Frei");
    model.setTakeText(typed, "neu");
    EXPECT_EQ(model.saveBookBeforeQuitting(), "Die Zugriffsrechte fehlen.");
    EXPECT_EQ(model.freeStore().load()->find(typed)->text, "alt");

    QFile::setPermissions(frei, writable);
    // No edit happens in between: the failed save leaves the book marked as unsaved, and this call
    // writes it.
    EXPECT_EQ(model.saveBookBeforeQuitting(), "");
    EXPECT_EQ(model.freeStore().load()->find(typed)->text, "neu");
}

TEST_F(FreeTakes, ABookThatTurnsUpAfterOpeningIsKeptBeforeItIsWrittenOver)
{
    folder.write("Projekt/Aufnahmen/Frei/takes.json", "wertvoll");
    addTake(0, 1, "neu");
    EXPECT_TRUE(model.message().contains("„takes.unlesbar.json“")) << model.message();
    // By now the file is the model's own book. Saving again must not set it aside as foreign, so
    // one kept copy remains.
    addTake(1, 2, "noch einer");
    EXPECT_THAT(folder.entries("Projekt/Aufnahmen/Frei").filter("unlesbar"), ElementsAre("takes.unlesbar.json"));
    EXPECT_EQ(contentsOf(project + "/Aufnahmen/Frei/takes.unlesbar.json"), "wertvoll");
}

TEST_F(FreeTakes, WithoutAProjectTheBookIsReadAtStartAndNothingInItIsBeingRecognised)
{
    const TakeBook book{{{.ende = 1, .status = Status::laeuft}}};
    ASSERT_TRUE(succeeded(FreeStore::inside(folder / "Lose").save(book)));
    SettingsStore settings(folder / "andere.conf");
    settings.write("rec.folder", folder / "Lose");

    const PrompterModel restarted(settings, platform());
    ASSERT_EQ(restarted.book().takes.size(), 1);
    // No recognition outlives a restart, so a take stored as running comes back as waiting and can
    // be recognised again.
    EXPECT_EQ(restarted.book().takes[0].status, Status::wartet);
    EXPECT_TRUE(restarted.hasContent());
}

TEST_F(FreeTakes, ATakePlaysToItsEndOrSaysWhyNot)
{
    const QUuid first = addTake(0, 1, "eins");
    const QUuid second = addTake(1, 2, "zwei");
    model.playTake(first);
    ASSERT_TRUE(waitUntil([this] { return model.clipPlayer.isPlaying(); }));
    EXPECT_TRUE(waitUntil([this] {
        // Playing ends only as the host clock moves, so each poll pushes it on by 0.05 seconds.
        hostClock.advance(0.05);
        return !model.clipPlayer.isPlaying();
    }));

    // Replaces the sound of the second take with one at 44,100 samples a second, which differs
    // from the other takes.
    sound::write(model.freeStore().folder + "/zwei.wav", sound::tone(1), 44'100);
    model.playTake(second);
    ASSERT_TRUE(waitUntil([this] { return !model.recorder.notice().isEmpty(); }));
    EXPECT_EQ(model.recorder.notice(),
              "Abspielen fehlgeschlagen: „zwei.wav“ hat eine andere Abtastrate als die übrigen Takes.");
}

TEST_F(FreeTakes, TakesBecomeTheScriptOfTheProject)
{
    ProjectActions::adoptAsScript(model);
    EXPECT_EQ(model.recorder.notice(), "Noch keine Takes mit Text.");
    EXPECT_TRUE(panels.requests.isEmpty());

    addTake(1, 3, "eins");
    // A take without text gives no section, so the request below counts 1 section from 2 takes.
    model.setTakeText(addTake(4, 5, "zwei"), "");
    model.beginEditing();
    ProjectActions::adoptAsScript(model);
    EXPECT_TRUE(panels.requests.isEmpty());

    model.endEditing();
    ProjectActions::adoptAsScript(model);
    EXPECT_EQ(panels.requests.value(0).message, "1 Abschnitte aus 2 Takes als Sprechertext speichern");
    // The panel had no path to return. A cancelled save leaves the mode and the script as they
    // were.
    EXPECT_EQ(model.mode(), PrompterMode::frei);

    panels.paths = {project + "/frei.json"};
    ProjectActions::adoptAsScript(model);
    EXPECT_EQ(Segment::load(project + "/frei.json"), (Script{{"s01", 1, 3, "eins"}}));
    EXPECT_EQ(model.fileURL(), project + "/frei.json");
    EXPECT_EQ(model.mode(), PrompterMode::lesen);
}

TEST_F(FreeTakes, AnExportIsReportedAndShown)
{
    const auto exported = [this] {
        // Cleared first, or the wait below would end at once on the notice of an earlier export.
        model.recorder.notice = {};
        ProjectActions::exportTakes(model);
        EXPECT_TRUE(waitUntil([this] { return !model.recorder.notice().isEmpty(); }));
        return model.recorder.notice();
    };
    EXPECT_EQ(exported(), "Export fehlgeschlagen: Es gibt noch keine Takes mit Ton.");
    EXPECT_TRUE(panels.revealed.isEmpty());

    addTake(1, 2, "eins");
    addTake(2, 3, "zwei");
    EXPECT_EQ(exported(), "2 Takes und „Spur ab 0-00.wav“ exportiert.");
    EXPECT_TRUE(panels.revealed.value(0).startsWith(project + "/Aufnahmen/Frei/Export 2"));
    EXPECT_TRUE(QFile::exists(panels.revealed.value(0) + "/take02.wav"));
}

} // namespace velisto
