/*
 * Commits scripts to a project's file and changes that file from outside while the model has it
 * open. A commit sorts and checks the sections before it writes, and a refused one leaves both the
 * model and the file as they were. Changes from outside arrive with a delay, so the tests wait for
 * the model's message or text.
 */
#include "base/Json.h"
#include "support/ModelFixture.h"

namespace velisto {

using ScriptOfProject = ModelFixture;

TEST_F(ScriptOfProject, IsWrittenSortedAndAFailedWriteChangesNothing)
{
    openProjectWith({});
    Script shuffled = sampleScript();
    std::ranges::reverse(shuffled);

    // Committing to another path also makes that path the project's script file.
    ASSERT_TRUE(model.commit(shuffled, folder / "Projekt/text.json"));
    EXPECT_EQ(model.segments(), sampleScript());
    EXPECT_EQ(model.fileURL(), folder / "Projekt/text.json");

    folder.makeReadOnly("Projekt");
    EXPECT_FALSE(model.commit({{"Neu", 1, 2, "x"}}, model.fileURL()));
    EXPECT_EQ(model.message(), "Speichern fehlgeschlagen: Die Zugriffsrechte fehlen.");
    EXPECT_EQ(model.segments(), sampleScript());
    EXPECT_EQ(Segment::load(model.fileURL()), sampleScript());
}

TEST_F(ScriptOfProject, IsNeverReplacedByOneThatCouldNotBeRead)
{
    openProjectWith(sampleScript());
    // An infinite end is greater than 1 and would pass a plain comparison, NaN compares false with
    // everything, and two equal times leave no length. JSON has no numbers for infinity or NaN.
    for (const auto& [start, ende] : {std::pair<double, double>{1, INFINITY}, {-INFINITY, 1}, {NAN, 1}, {9e18, 9e18}}) {
        EXPECT_FALSE(model.commit({{"Neu", start, ende, "x"}}, model.fileURL()));
        EXPECT_EQ(model.message(),
                  "Speichern fehlgeschlagen: Im Abschnitt „Neu“ liegt das Ende nicht nach dem Anfang.");
        EXPECT_EQ(Segment::load(model.fileURL()), sampleScript());
    }
}

TEST_F(ScriptOfProject, AFileThatCannotBeReadIsKeptBeforeSavingOverIt)
{
    openProjectWith(sampleScript());
    // The comma after the last object makes this invalid JSON, though a person could still repair
    // it.
    const QByteArray edited = R"([{"szene": "Neu", "start": 1, "ende": 2, "text": "fremd", "hinweise": []},])";
    folder.write("Projekt/sprechertext.json", edited);
    // The model has to notice the broken file first, otherwise the commit might run before it is
    // known to be unreadable.
    ASSERT_TRUE(waitUntil([&] { return !model.message().isEmpty(); }));

    ASSERT_TRUE(model.commit(model.segments(), model.fileURL()));
    const QString note = "Gespeichert. Was vorher in „sprechertext.json“ stand, ließ sich nicht lesen und liegt als "
                         "„sprechertext.unlesbar.json“ daneben.";
    EXPECT_EQ(model.message(), note);
    EXPECT_EQ(contentsOf(folder / "Projekt/sprechertext.unlesbar.json"), edited);
    EXPECT_EQ(Segment::load(model.fileURL()), sampleScript());

    // A save over a readable file has nothing to tell.
    ASSERT_TRUE(model.commit(model.segments(), model.fileURL()));
    EXPECT_EQ(model.message(), "");
}

TEST_F(ScriptOfProject, FollowsOtherProgramsThroughReplacingBreakingAndDeleting)
{
    openProjectWith(sampleScript());
    const auto replaceWith = [&](const QString& text) {
        folder.write("Projekt/sprechertext.json", compactJson(listToJson(Script{{"A", 1, 2, text}})));
        // Waiting for an empty message too makes sure that the error of the step before has gone.
        return waitUntil([&] { return model.segments().first().text == text && model.message().isEmpty(); });
    };
    EXPECT_TRUE(replaceWith("eins"));

    QFile inPlace(model.fileURL());
    // Opening for writing truncates the same file to nothing, unlike deleting it. The last
    // sections that loaded stay.
    ASSERT_TRUE(inPlace.open(QIODevice::WriteOnly));
    inPlace.close();
    ASSERT_TRUE(waitUntil([&] { return model.message().startsWith("„sprechertext.json“: Die Datei ist kein"); }));
    EXPECT_EQ(model.segments().first().text, "eins");

    inPlace.remove();
    ASSERT_TRUE(waitUntil([&] { return model.message().contains("existiert nicht"); }));
    EXPECT_TRUE(replaceWith("zwei"));
    // A second replacement shows that the file is still followed after it was deleted and came
    // back.
    EXPECT_TRUE(replaceWith("drei"));
}

TEST_F(ScriptOfProject, SectionsNeverStandUnderTheNameOfAFileThatDidNotLoad)
{
    const QString first = openProjectWith(sampleScript());
    model.openAny(folder.write("fremd.json", R"({"wichtig": true})"));
    EXPECT_TRUE(model.message().startsWith("„fremd.json“: "));
    EXPECT_EQ(model.fileURL(), first + "/sprechertext.json");
    EXPECT_EQ(model.segments(), sampleScript());

    folder.write("Kaputt/sprechertext.json", "[{");
    model.openProject(folder / "Kaputt");
    EXPECT_TRUE(model.segments().isEmpty());
    // Saving in place would destroy the broken file. An empty list, as in "leer.json" below, did
    // load and may be saved over.
    EXPECT_FALSE(model.canSaveInPlace());

    model.openProject(first);
    model.openAny(folder.write("leer.json", "[]"));
    EXPECT_EQ(model.fileURL(), folder / "leer.json");
    EXPECT_TRUE(model.segments().isEmpty());
    EXPECT_TRUE(model.canSaveInPlace());
}

} // namespace velisto
