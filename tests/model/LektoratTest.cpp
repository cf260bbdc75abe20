/*
 * Takes texts through a Lektorat by way of the model, from the run over accepting and applying to
 * undoing, and compares the project's files, the model and its messages with what is expected. The
 * fixture's helpers build on one another, so a test can stop at the stage it wants to look at. In
 * the mode frei the texts come from the take book, otherwise from the script. Replies come from a
 * loopback server or from a toy system model, and some tests set their own.
 */
#include "model/ProjectActions.h"
#include "platform/inference/SystemModel.h"
#include "support/LektoratFixture.h"
#include "support/ToyLanguageModel.h"

namespace velisto {
namespace {

using Reply = LoopbackServer::Reply;
using testing::ElementsAre;

class Lektorat : public LektoratFixture {
protected:
    void runAndAcceptAll()
    {
        runLektorat();
        model.editLektorat(&LektoratSession::acceptAll);
    }

    // A successful apply ends the session, so model.lektorat() is empty afterwards. After a failed
    // one it is still there with its accepted texts.
    void runAndApply()
    {
        runAndAcceptAll();
        model.applyLektorat();
    }

    /// One take of ten seconds for each text.
    void speakFreely(const QStringList& texts)
    {
        model.mode = PrompterMode::frei;
        TakeBook book;
        // Three texts start at 20, 40 and 60 s. That leaves room before the first for a take that
        // a test adds later.
        for (const QString& text : texts)
            book.takes.append(takeAt(20.0 * static_cast<double>(book.takes.size() + 1), text));
        model.book = book;
        model.saveBook();
    }

    static FreeTake takeAt(double start, const QString& text)
    {
        return {.start = start,
                .ende = start + 10,
                .text = text,
                .woerter = {{text, start, start + 1}},
                .status = FreeTake::Status::fertig};
    }

    /// A recognised take of 16 s that says `sentences`, each in its own half.
    static FreeTake spokenAt(double start, const QStringList& sentences)
    {
        FreeTake take{.start = start, .ende = start + 16, .status = FreeTake::Status::fertig};
        for (qsizetype half = 0; half < sentences.size(); ++half) {
            const QStringList words = sentences[half].split(' ');
            for (qsizetype i = 0; i < words.size(); ++i) {
                // Word i of a sentence begins i seconds into its half: with a start of 20, the
                // second word of the second sentence lasts from 29 to 29.8. More than eight words
                // would run into the next half.
                const double at = take.start + 8.0 * static_cast<double>(half) + static_cast<double>(i);
                take.woerter.append({words[i], at, at + 0.8});
            }
        }
        take.text = TakeBook::join(take.woerter);
        return take;
    }

    Script scriptIn(const QString& name) const { return Segment::load(project + "/" + name).value_or(Script()); }
};

TEST_F(Lektorat, WritesAcceptedTextsAfterABackupAndUndoesRunByRun)
{
    // Playing beforehand shows that a run stops playback. canLektorat is false as well while the
    // session is open.
    model.togglePlay();
    runLektorat();
    EXPECT_FALSE(model.playing() || model.canLektorat());
    EXPECT_EQ(model.lektorat()->done, 3);
    EXPECT_EQ(model.lektorat()->cps, 16);
    // Accepting one of three makes the two runs differ, so each undo below has its own state to
    // return to.
    model.editLektorat([](LektoratSession& session) { session.accept("Mitte"); });
    model.applyLektorat();

    Script afterFirst = sampleScript();
    afterFirst[1].text.prepend("Neu: ");
    EXPECT_EQ(scriptIn("sprechertext.json"), afterFirst);
    EXPECT_FALSE(model.lektorat());
    EXPECT_EQ(model.recorder.notice(),
              "1 Abschnitt übernommen. Rückgängig: Sprechertext > Lektorat rückgängig (Strg+Alt+Z).");

    runAndApply();
    EXPECT_TRUE(model.recorder.notice().startsWith("3 Abschnitte übernommen."));
    // The backup holds what the latest run found, not the first state of the script.
    EXPECT_EQ(scriptIn("sprechertext.vorher.json"), afterFirst);

    model.undoLektorat();
    EXPECT_EQ(scriptIn("sprechertext.json"), afterFirst);
    model.undoLektorat();
    EXPECT_EQ(scriptIn("sprechertext.json"), sampleScript());
    EXPECT_EQ(model.recorder.notice(), "Lektorat rückgängig gemacht.");
    EXPECT_TRUE(model.lektoratUndo().isEmpty());
}

TEST_F(Lektorat, UndoKeepsWhatWasEditedSinceAndSaysSo)
{
    runAndApply();
    Script edited = model.segments();
    // Undo goes by section and by text: a moved start doesn't stop it, a text changed by hand
    // does, and a new section is left alone. So sections 0 and 2 get their old texts back and one
    // is reported as left out.
    edited[0].start = 0.5;
    edited[1].text = "Von Hand.";
    edited.append({"Nachspann", 20, 22, "Danke.", {}});
    ASSERT_TRUE(model.commit(edited, model.fileURL()));

    model.undoLektorat();

    edited[0].text = sampleScript()[0].text;
    edited[2].text = sampleScript()[2].text;
    EXPECT_EQ(scriptIn("sprechertext.json"), edited);
    EXPECT_EQ(model.recorder.notice(),
              "Lektorat rückgängig gemacht. Ausgelassen, weil inzwischen geändert: 1 Abschnitt.");
}

TEST_F(Lektorat, TakesThatComeMeanwhileAreNeitherOverwrittenNorLost)
{
    // Ten seconds each for 90 and 110 characters make 9 and 11 characters a second, hence the 10
    // below. The blank take counts for nothing and gets no item, but the last one still keeps its
    // number, t03.
    speakFreely({QString(90, 'a'), " ", QString(110, 'c')});
    runAndAcceptAll();
    ASSERT_EQ(model.lektorat()->items.size(), 2);
    EXPECT_EQ(model.lektorat()->items[1].input.szene, "t03");
    EXPECT_EQ(model.lektorat()->cps, 10);

    // The new take goes to the front and moves the others up by one. Applying by position would
    // now write into the wrong take.
    model.book.edit([](TakeBook& book) { book.add(takeAt(0, "davor")); });
    TakeBook expected = model.book();
    model.applyLektorat();
    const TakeBook stored = model.freeStore().load().value();
    EXPECT_EQ(stored.takes[0], expected.takes[0]);
    EXPECT_EQ(stored.takes[3].text, "Neu: " + expected.takes[3].text);
    EXPECT_TRUE(QFile::exists(project + "/Aufnahmen/Frei/takes.vorher.json"));

    expected.add(takeAt(100, "danach"));
    model.book.edit([&](TakeBook& book) { book.add(expected.takes.last()); });
    model.undoLektorat();
    EXPECT_EQ(model.freeStore().load(), expected);
}

TEST_F(Lektorat, TakesWhoseTextsStayKeepTheirWordsAndAreCutAtTheirSentences)
{
    model.mode = PrompterMode::frei;
    TakeBook book;
    for (const double start : {0, 20, 40})
        book.takes.append(spokenAt(start, {"Ähm der Hafen erwacht.", "Die Kräne die Kräne heben an."}));
    model.book = book;
    model.saveBook();
    const QString same = book.takes[0].text;
    const QString changed = "Der Hafen erwacht. Die Kräne heben an.";
    // Only t02 comes back with a different text. All three can be accepted, but an unchanged text
    // must not cost a take its word times.
    server.on("/api/chat",
              LoopbackOllama::says(R"({"abschnitte":[{"szene":"t01","text":")" + same + R"("},{"szene":"t02","text":")"
                                   + changed + R"("},)" + R"({"szene":"t03","text":")" + same + R"("}]})"));

    runAndApply();
    EXPECT_TRUE(model.recorder.notice().startsWith("3 Abschnitte übernommen."));
    const TakeBook stored = model.freeStore().load().value();
    EXPECT_EQ(stored, model.book());
    EXPECT_EQ(stored.takes[0], book.takes[0]);
    EXPECT_EQ(stored.takes[1].text, changed);
    // The recognised words no longer match the new text, so they are dropped.
    EXPECT_TRUE(stored.takes[1].woerter.isEmpty());
    EXPECT_EQ(stored.takes[2], book.takes[2]);

    model.undoLektorat();
    EXPECT_EQ(model.freeStore().load(), book) << "the changed take gets its words back";
    runAndApply();

    panels.paths = {project + "/frei.json"};
    ProjectActions::adoptAsScript(model);
    QStringList sections;
    for (const Segment& section : scriptIn("frei.json"))
        sections.append(QString("%1-%2 %3").arg(section.start).arg(section.ende).arg(section.text));
    // The first sentence has four words and ends with the last of them, at 3.8. The second starts
    // at 8 and runs to the end of the take. The changed take has no words to cut by and stays
    // whole, from 20 to 36.
    EXPECT_THAT(sections,
                ElementsAre("0-3.8 Ähm der Hafen erwacht.", "8-16 Die Kräne die Kräne heben an.", "20-36 " + changed,
                            "40-43.8 Ähm der Hafen erwacht.", "48-56 Die Kräne die Kräne heben an."));
}

TEST_F(Lektorat, AFailedBackupStopsBeforeAnythingIsWritten)
{
    // A folder that isn't empty can't be replaced by a file of the same name, so the backup fails.
    QDir(project).mkpath("sprechertext.vorher.json/im Weg");

    runAndApply();

    EXPECT_TRUE(model.lektoratError().startsWith("Die Sicherung „sprechertext.vorher.json“ ließ sich nicht anlegen: "));
    EXPECT_EQ(scriptIn("sprechertext.json"), sampleScript());
    EXPECT_EQ(model.lektorat().value().accepted().size(), 3);
    EXPECT_EQ(model.recorder.notice(), "");
}

TEST_F(Lektorat, AFailedSaveOfTheTakesShowsInThePanelAndChangesNothing)
{
    speakFreely({"eins"});
    const TakeBook before = model.book();
    // Without the file there is nothing to back up, so it is the save that fails. It has to go
    // first, while the folder can still be written.
    QFile::remove(model.freeStore().bookFile());
    folder.makeReadOnly("Projekt/Aufnahmen/Frei");

    runAndApply();

    EXPECT_TRUE(model.lektoratError().startsWith("Takes ließen sich nicht speichern: "));
    EXPECT_EQ(model.book(), before);
    EXPECT_TRUE(model.lektorat() && model.lektoratUndo().isEmpty() && model.recorder.notice().isEmpty());
}

TEST_F(Lektorat, AFailedUndoIsReportedAndCanBeTriedAgain)
{
    runAndApply();
    folder.makeReadOnly("Projekt");

    model.undoLektorat();

    EXPECT_TRUE(model.message().startsWith("Speichern fehlgeschlagen: "));
    EXPECT_NE(model.recorder.notice(), "Lektorat rückgängig gemacht.");
    EXPECT_EQ(model.lektoratUndo().size(), 1);
}

TEST_F(Lektorat, NeitherRunNorUndoSurviveAnotherScriptRecordingsFolderOrProject)
{
    const std::function<void()> changes[] = {
        [&] { model.attachScript(folder.write("Projekt/kopie.json", contentsOf(model.fileURL()))); },
        [&] { model.chosenRecordings = folder / "Anderswo"; },
        [&] { openProjectWith(sampleScript(), "Anderes"); },
    };
    for (const auto& change : changes) {
        runAndApply();
        // After the apply, a second run gives each change both an undo step and a running request
        // to clear away.
        model.startLektorat();
        ASSERT_TRUE(model.lektoratRunning() && !model.lektoratUndo().isEmpty());

        change();

        EXPECT_FALSE(model.lektorat() || model.lektoratRunning());
        EXPECT_TRUE(model.lektoratUndo().isEmpty());
    }
}

TEST_F(Lektorat, CancellingAHangingRunKeepsWhatHasArrivedAndDoesNotDisturbTheNext)
{
    ASSERT_TRUE(model.commit(numberedScript(9), model.fileURL()));
    // The nine sections go out in three requests: one is answered, one fails and one hangs. Failed
    // sections count as done too, which makes eight.
    server.on("/api/chat", {LoopbackOllama::says(R"({"s1":"neu"})"), Reply::text("voll", 503), Reply::hang()});
    model.startLektorat();
    ASSERT_TRUE(waitUntil([&] { return model.lektorat()->done == 8 && server.questions().size() == 3; }));

    model.cancelLektorat();
    EXPECT_FALSE(model.lektoratRunning());
    EXPECT_EQ(model.lektorat()->items[0].vorschlag, "neu");
    EXPECT_EQ(model.lektorat()->items[4].fehler, "Fehler 503: voll");
    EXPECT_EQ(model.lektoratError(), "Fehler 503: voll");

    model.closeLektorat();
    // If the cancelled run still reported anything, the counts or the error of this one would be
    // off.
    server.on("/api/chat", LoopbackOllama::edits);
    runAndAcceptAll();
    EXPECT_EQ(model.lektorat()->done, 9);
    EXPECT_EQ(model.lektorat()->accepted().size(), 9);
    EXPECT_EQ(model.lektoratError(), "");
}

TEST_F(Lektorat, StartsOnlyWithAClientAndRunsOnTheSystemModelToo)
{
    model.ollamaModel = "";
    model.startLektorat();
    EXPECT_FALSE(model.lektorat());
    EXPECT_EQ(model.recorder.notice(), "Kein Ollama-Modell gewählt (Einstellungen → KI).");

    const ToyLanguageModel systemModel({.answer = R"({"Anfang":"Früh.","Schluss":"Spät."})"});
    model.aiProvider = AIProvider::apple;
    runAndApply();
    EXPECT_EQ(model.segments()[0].text + model.segments()[2].text, "Früh.Spät.");
}

TEST_F(Lektorat, ACancelledRunFreesTheSystemModel)
{
    // Wide enough to take a while over every answer, which never ends.
    const ToyLanguageModel systemModel({.answer = "ab",
                                        .repeatsForever = true,
                                        .charactersPerToken = 1,
                                        .shape = {.width = 256, .feedForward = 512, .layers = 4, .heads = 4}});
    model.aiProvider = AIProvider::apple;
    model.startLektorat();
    // Cancelling before the model is loaded would prove nothing about freeing it.
    ASSERT_TRUE(waitUntil([] { return SystemModel::loadedCount() > 0; }));
    model.cancelLektorat();
    EXPECT_TRUE(waitUntil([] { return SystemModel::loadedCount() == 0; }));
    // A run that went on would have reported its first batch before it freed the model at its end.
    EXPECT_EQ(model.lektorat()->done, 0);
}

} // namespace
} // namespace velisto
