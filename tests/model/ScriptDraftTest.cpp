/*
 * Edits a script through a draft that stands apart from the model until it is saved. A draft takes
 * its sections and selection when it is built, so project, film time and editing state have to be
 * set up before. Saving checks the content first and reports through the draft's problem; failures
 * of the file itself go to the model's message, and editing stays open for another try. Undo,
 * discarding and files that changed or could not be read are covered as well, with panels standing
 * in for questions to the user.
 */
#include "model/ScriptDraft.h"

#include "base/Json.h"

#include "support/ModelFixture.h"

namespace velisto {
namespace {

using testing::IsEmpty;

class Draft : public ModelFixture {
protected:
    // The fixture owns the draft and hands out a reference. A second call destroys the earlier
    // draft, so references from the first must not be used after it.
    ScriptDraft& edit(const Script& script)
    {
        openProjectWith(script);
        model.beginEditing();
        return m_draft.emplace(model);
    }

private:
    std::optional<ScriptDraft> m_draft;
};

TEST_F(Draft, OfAnEmptyScriptHasOneSectionThatCannotBeSavedButLeftAtOnce)
{
    ScriptDraft& draft = edit({});
    EXPECT_EQ(draft.sections(), (Script{{.szene = "Abschnitt 1", .start = 1, .ende = 4}}));

    // The placeholder section has no text, so saving is refused. It does not count as a change
    // either, which is why discarding asks nothing.
    draft.save();
    EXPECT_EQ(draft.problem(), "Es steht noch kein Text drin.");

    draft.discard();
    EXPECT_FALSE(model.editing());
    EXPECT_THAT(panels.alerts, IsEmpty());
}

TEST_F(Draft, SelectsTheSectionAtTheFilmTimeAndMovesTheFilmOnlyForAnotherOne)
{
    openProjectWith(sampleScript());
    model.seek(7);
    // Built directly instead of through edit(), because the seek has to come first: the film time
    // 7 decides that section 1 is selected.
    ScriptDraft draft(model);
    EXPECT_EQ(draft.selected(), 1);

    // Selecting the section that is already selected leaves the film at 7, while another one moves
    // it to its start at 12.
    draft.select(1);
    EXPECT_EQ(model.clock.time(), 7);
    draft.select(2);
    EXPECT_EQ(model.clock.time(), 12);
}

TEST_F(Draft, EveryEditIsOneStepThatCanBeUndoneAndRedone)
{
    ScriptDraft& draft = edit(sampleScript());
    model.seek(3.04);
    model.videoDuration = 30;
    QList<Script> states{draft.sections()};
    // Records the state after an edit and returns a copy, so that the check does not hold a
    // reference into a list that grows.
    const auto after = [&] { return states.emplace_back(draft.sections()); };

    draft.insert(1);
    EXPECT_EQ(after()[1], (Segment{.szene = "Abschnitt 4", .start = 6, .ende = 9}));
    // The film time 3.04 is rounded to 3 for the start. The end set below becomes 6.1 instead, so
    // an end is not simply placed at the film time.
    draft.setStart(0);
    EXPECT_EQ(after()[0].start, 3);
    draft.setEnd(2);
    EXPECT_EQ(after()[2].ende, 6.1);
    draft.swap(0, 1);
    EXPECT_EQ(after()[1].szene, "Anfang");
    draft.remove(0);
    EXPECT_EQ(after().size(), 3);
    EXPECT_EQ(draft.selected(), std::nullopt);
    // The last section ends half a second before the film does: 30 − 0.5 = 29.5.
    draft.retime();
    EXPECT_EQ(after().last().ende, 29.5);

    // Seven states were recorded, the first one and six edits. Six undos walk back from index 5 to
    // 0, after which nothing is left to undo.
    for (qsizetype step = states.size() - 2; step >= 0; --step) {
        draft.undo();
        EXPECT_EQ(draft.sections(), states[step]);
    }
    EXPECT_FALSE(draft.canUndo());
    draft.redo();
    EXPECT_EQ(draft.sections(), states[1]);
    // A new edit after a redo drops the steps that could still be redone.
    draft.retime();
    EXPECT_FALSE(draft.canRedo());
    EXPECT_EQ(model.segments(), sampleScript());
}

TEST_F(Draft, IsSavedTrimmedOnceItsTimesAreRightAndTheFileCanBeWritten)
{
    Script script = sampleScript();
    script[0].hinweise = QStringList{"leise"};
    ScriptDraft& draft = edit(script);
    draft.type(0, &Segment::text, QString(" Neu.\n"));
    draft.type(1, &Segment::ende, 6.0);
    draft.type(2, &Segment::ende, 0.0);
    // Two sections have a wrong end, and the problem names the first of them.
    draft.save();
    EXPECT_EQ(draft.problem(), "„Mitte“: Das Ende muss nach dem Anfang liegen.");

    draft.type(1, &Segment::ende, 10.0);
    draft.type(2, &Segment::ende, 16.0);
    // Kept so that the folder can be made writable again for the second attempt.
    const QFile::Permissions writable = QFile::permissions(model.projectFolder());
    folder.makeReadOnly("Projekt");
    draft.save();
    // With the times right the draft has no problem any more; the failed write shows in the
    // model's message, and the edit survives it.
    EXPECT_EQ(draft.problem(), "");
    EXPECT_EQ(model.message(), "Speichern fehlgeschlagen: Die Zugriffsrechte fehlen.");
    EXPECT_TRUE(model.editing());

    QFile::setPermissions(model.projectFolder(), writable);
    draft.save();
    script[0].text = "Neu.";
    EXPECT_EQ(Segment::load(model.fileURL()), script);
    EXPECT_FALSE(model.editing());
    EXPECT_THAT(panels.requests, IsEmpty());
}

TEST_F(Draft, NeverOverwritesAFileThatItDidNotComeFromWithoutAsking)
{
    const QString broken = folder.write("Kaputt/sprechertext.json", "[{");
    model.openProject(folder / "Kaputt");
    ScriptDraft ofUnreadFile(model);
    ofUnreadFile.type(0, &Segment::text, QString("Neu."));
    // The project's file could not be read, so saving asks for a place instead of writing over it.
    // The seeded draft below does the same, which makes two requests.
    ofUnreadFile.save();
    EXPECT_EQ(contentsOf(broken), "[{");

    openProjectWith(sampleScript());
    model.startDraft(sampleScript().first(1), "text.json");
    ScriptDraft ofSeed(model);
    EXPECT_EQ(ofSeed.title(), "Neu: text.json");
    ofSeed.save();
    EXPECT_EQ(Segment::load(model.fileURL()), sampleScript());
    EXPECT_EQ(panels.requests.size(), 2);
    EXPECT_TRUE(model.editing());
}

TEST_F(Draft, KeepsAScriptThatWasChangedElsewhereSinceItOpenedBeforeSavingOverIt)
{
    ScriptDraft& draft = edit(sampleScript());
    draft.type(0, &Segment::text, QString("Aus dem Editor."));
    Script elsewhere = sampleScript();
    elsewhere[1].text = "Aus dem anderen Fenster.";
    ASSERT_TRUE(succeeded(writeJson(OwnFolders{}, model.fileURL(), listToJson(elsewhere))));
    // Read before saving, to prove that the other writer's bytes are set aside unchanged.
    const QByteArray theirs = contentsOf(model.fileURL());
    draft.save();

    EXPECT_FALSE(model.editing());
    EXPECT_EQ(Segment::load(model.fileURL())->first().text, "Aus dem Editor.");
    EXPECT_EQ(contentsOf(folder / "Projekt/sprechertext.geändert.json"), theirs);
    EXPECT_EQ(model.message(), "Gespeichert. „sprechertext.json“ wurde geändert, während du bearbeitet hast. Diese "
                               "Fassung liegt als „sprechertext.geändert.json“ daneben.");

    // Saved again without anybody else writing, nothing more is kept.
    ScriptDraft& again = edit(model.segments());
    again.type(1, &Segment::text, QString("Noch einmal."));
    again.save();
    EXPECT_THAT(folder.entries("Projekt").filter("geändert"), testing::ElementsAre("sprechertext.geändert.json"));
    EXPECT_EQ(model.message(), "");
}

TEST_F(Draft, ATooLongScriptIsRefusedAsOpeningWouldRefuseItAndTheEditStays)
{
    ScriptDraft& draft = edit(sampleScript());
    const QString tooMuch(Segment::longestScript, 'a');
    draft.type(0, &Segment::text, tooMuch);
    draft.save();
    // The same sections are written to a file so that the refusal on saving can be compared word
    // for word with the one on loading.
    folder.write("lang.json", compactJson(listToJson(draft.sections())));
    EXPECT_EQ(draft.problem(), Segment::load(folder / "lang.json").error().description);
    EXPECT_TRUE(model.editing());
    EXPECT_EQ(draft.sections()[0].text, tooMuch);
    EXPECT_EQ(Segment::load(model.fileURL()), sampleScript());

    // Every other writer of the script refuses it too.
    Script script = sampleScript();
    script[0].text = tooMuch + "b";
    EXPECT_FALSE(model.commit(script, model.fileURL()));
    EXPECT_TRUE(model.message().startsWith("Speichern fehlgeschlagen: Der Sprechertext ist zu lang: "))
        << model.message();
    EXPECT_EQ(Segment::load(model.fileURL()), sampleScript());
}

TEST_F(Draft, AsksBeforeChangesAreDiscarded)
{
    ScriptDraft& draft = edit(sampleScript());
    draft.remove(0);
    // Answers are used in order: the first discard is declined and keeps the edit, the second goes
    // through.
    panels.confirmations = {false, true};

    draft.discard();
    EXPECT_TRUE(model.editing());
    draft.discard();
    EXPECT_FALSE(model.editing());
    EXPECT_EQ(model.segments(), sampleScript());
}

TEST(SpeakingFit, ComparesTheCalmSpeakingTimeWithTheWindow)
{
    const auto line = [](double start, double end, int characters) {
        return SpeakingFit::of({.start = start, .ende = end, .text = QString(characters, 'a')}).description;
    };
    // Sixty characters take 4.0 s, about 15 a second. In floating point 4.1 − 0.1 falls just short
    // of 4, and the text must still fit; with 61 it takes 4.1 s and is too long.
    EXPECT_EQ(line(0.1, 4.1, 60), "passt: etwa 4.0 s Sprechzeit von 4.0 s");
    EXPECT_EQ(line(1, 5, 61), "zu lang: etwa 4.1 s Sprechzeit, Fenster 4.0 s");
    EXPECT_EQ(line(5, 5, 0), "Das Ende muss nach dem Anfang liegen.");
}

} // namespace
} // namespace velisto
