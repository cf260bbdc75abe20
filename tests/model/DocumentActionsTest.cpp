/*
 * Takes scripts and projects in and out through DocumentActions, ProjectActions and the model's
 * openAny, with prepared answers in panels instead of dialogs. A text is read, split into
 * sections, spread over the film, written to the project's script and only then shown. So a
 * refusal at any step has to leave both the file and the model's segments as they were, and the
 * tests compare both. Without a project the text becomes a draft in the editor, and while an
 * editor is open, nothing may replace the project.
 */
#include "model/DocumentActions.h"

#include "model/ProjectActions.h"
#include "support/ModelFixture.h"

namespace velisto {
namespace {

using testing::IsEmpty;

// Starts with a UTF-8 byte order mark, which must not keep the first line from being read as a
// name. That name belongs to the paragraph after the blank line, and each paragraph becomes a
// section, so there are two.
const QByteArray twoSections = "\xEF\xBB\xBF# Anfang\n\nGuten Tag.\n\nAuf Wiedersehen.\n";

using Import = ModelFixture;

TEST_F(Import, WritesTheProjectsScriptSpreadOverTheFilmAndSwitchesToReading)
{
    const QString project = openProjectWith({});
    model.videoDuration = 60;
    // Set to the other mode first, so that the switch to reading can be seen.
    model.mode = PrompterMode::frei;
    panels.paths = QStringList{folder.write("text.txt", twoSections)};

    DocumentActions::importText(model);

    EXPECT_EQ(panels.requests[0].startFolder, project);
    EXPECT_THAT(panels.alerts, IsEmpty());
    ASSERT_EQ(model.segments().size(), 2);
    EXPECT_EQ(model.segments()[0].szene, "Anfang");
    // The sections are spread over the film of 60 s, with the last one ending half a second before
    // it does.
    EXPECT_EQ(model.segments()[1].ende, 59.5);
    // The file and the model must hold the same segments, or the next load would bring back
    // something else.
    EXPECT_EQ(Segment::load(project + "/sprechertext.json"), model.segments());
    EXPECT_EQ(model.mode(), PrompterMode::lesen);
    EXPECT_EQ(model.recorder.notice(),
              "2 Abschnitte auf die Filmlänge verteilt. Zeiten anpassen: Sprechertext bearbeiten (Strg+E).");
}

TEST_F(Import, ReplacesAScriptOnlyWhenTheUserAgrees)
{
    openProjectWith(sampleScript());
    // The capital suffix has to be recognised like the small one.
    const QString text = folder.write("text.MD", twoSections);
    // Answers for the two calls in turn: the first keeps the script, the second lets it be
    // replaced.
    panels.confirmations = {false, true};

    model.openAny(text);
    EXPECT_EQ(Segment::load(model.fileURL()), sampleScript());

    model.openAny(text);
    EXPECT_EQ(Segment::load(model.fileURL())->size(), 2);
    EXPECT_EQ(model.segments()[0].start, 1);
}

TEST_F(Import, BadInputIsReportedAndLeavesTheScriptAlone)
{
    openProjectWith(sampleScript());
    const QByteArray before = contentsOf(model.fileURL());
    const QString locked = folder.write("gesperrt.txt", twoSections);
    // Without any permission the file exists but cannot be opened.
    QFile::setPermissions(locked, {});
    // Done after the project was opened and read: from here on only saving fails, which is what
    // the last case needs.
    folder.makeReadOnly("Projekt");
    panels.confirmations = {true};
    // 50 MB that take no room on the disk, and that are not read.
    const auto large = [&](const QString& name) {
        // Begins like a proper RTF file, so only the size can be the reason for the refusal. 50 <<
        // 20 is 52,428,800 bytes, which the message gives as 50,0 MB.
        const QString path = folder.write(name, R"({\rtf1\ansi )");
        QFile(path).resize(50 << 20);
        return path;
    };
    const QString tooLarge = "“: Die Datei ist zu groß für einen Sprechertext: 50,0 MB, möglich ist höchstens 1 MB.";
    // The peak never falls, so even a file that was read and released again would show in the
    // difference at the end.
    const qint64 peakBefore = peakMegabytes();

    // The contents count as well as the suffix: a picture named .txt and an RTF with open braces
    // are no text, and a name without a paragraph is an empty one. The letters in roman.txt alone
    // make up exactly the 200,000 allowed; the reported count is 22 higher, so more than the
    // letters is counted. The valid text under .pdf is turned away for its suffix, and gut.txt
    // fails only at saving.
    const std::pair<QString, QString> cases[] = {
        {locked, "„gesperrt.txt“ ließ sich nicht als Text lesen."},
        {folder.write("bild.txt", contentsOf(fixture("portrait.jpg"))), "„bild.txt“ ließ sich nicht als Text lesen."},
        {folder.write("halb.rtf", R"({\rtf1\ansi Guten {\b T)"), "„halb.rtf“ ließ sich nicht als Text lesen."},
        {folder.write("leer.txt", ""), "In „leer.txt“ steht kein Text."},
        {folder.write("zeilen.txt", " \r\n\n# Nur ein Name\n"), "In „zeilen.txt“ steht kein Text."},
        {folder.write("roman.txt", QByteArray(Segment::longestScript / 2, 'x') + "\n\n"
                                       + QByteArray(Segment::longestScript / 2, 'y')),
         "„roman.txt“: Der Sprechertext ist zu lang: 200.022 Zeichen, möglich sind höchstens 200.000."},
        {large("gross.txt"), "„gross.txt" + tooLarge},
        {large("gross.rtf"), "„gross.rtf" + tooLarge},
        {folder.write("brief.pdf", twoSections), "„brief.pdf“ ist weder Video noch Sprechertext noch Projektordner."},
        {folder.write("gut.txt", twoSections), "Speichern fehlgeschlagen: Die Zugriffsrechte fehlen."},
    };
    for (const auto& [file, message] : cases) {
        model.openAny(file);
        EXPECT_EQ(model.message(), message);
        // Checked after each case, since a later one could hide the damage of an earlier one.
        EXPECT_EQ(model.segments(), sampleScript()) << file;
        EXPECT_EQ(contentsOf(model.fileURL()), before) << file;
    }
    EXPECT_EQ(model.recorder.notice(), "");
    // A single file of 50 MB in memory would break this limit of 16.
    EXPECT_LT(peakMegabytes() - peakBefore, 16);
}

TEST_F(Import, AScriptFileIsAttachedAsItIs)
{
    openProjectWith(sampleScript());
    // A script in the program's own format is not converted and copied into the project; the model
    // goes on working with this very file.
    const QString script = folder.write("anders.JSON", contentsOf(model.fileURL()));

    DocumentActions::importText(model, script);

    EXPECT_EQ(model.fileURL(), script);
    EXPECT_THAT(panels.alerts, IsEmpty());
}

TEST_F(Import, WithoutAProjectStartsADraftThatIsSavedUnderTheTextsName)
{
    // The escapes \'fc and \'df give the bytes of ü and ß, so the draft shows whether the code
    // page was applied.
    model.openAny(folder.write("Mein Film.rtf", R"({\rtf1\ansi Gr\'fc\'dfe\par})"));
    ASSERT_TRUE(model.editing());
    EXPECT_EQ(model.draftSeed()->first().text, "Grüße");

    // No path was prepared, which acts like a cancelled panel, so nothing is saved. The name and
    // folder proposed can still be examined.
    EXPECT_FALSE(DocumentActions::saveAs(model, *model.draftSeed()));
    EXPECT_EQ(panels.requests[0].proposedName, "Mein Film.json");
    EXPECT_EQ(panels.requests[0].startFolder, QDir::homePath() + "/Documents/Velisto");
    // The proposed folder has to be there by the time the panel opens in it.
    EXPECT_TRUE(QFileInfo(panels.requests[0].startFolder).isDir());
}

using TextExport = ModelFixture;

TEST_F(TextExport, WritesNamesAndTextsOrSaysWhyNot)
{
    DocumentActions::exportText(model);
    // Without a script there is nothing to export, so the user is not even asked for a name.
    EXPECT_THAT(panels.requests, IsEmpty());

    openProjectWith({{.szene = "Gruß", .start = 1, .ende = 2, .text = "Schön."}});
    // One answer for each of the two exports; the folder of the second does not exist.
    panels.paths = {folder / "text.txt", folder / "fehlt/text.txt"};
    DocumentActions::exportText(model);
    EXPECT_EQ(panels.requests[0].proposedName, "sprechertext.txt");
    EXPECT_EQ(contentsOf(folder / "text.txt"), "# Gruß\nSchön.\n");

    DocumentActions::exportText(model);
    EXPECT_EQ(model.message(), "Export fehlgeschlagen: Die Datei oder der Ordner existiert nicht.");
}

using ProjectPanels = ModelFixture;

TEST_F(ProjectPanels, ANewProjectIsMadeBesideTheOpenOneAndOpensForReading)
{
    openProjectWith(sampleScript());
    model.mode = PrompterMode::frei;
    // The first path is an existing file, so no folder can be made there. The second lacks its
    // parent too, and both levels have to be created.
    panels.paths = {folder.write("Datei", ""), folder / "Filme/Neu"};

    ProjectActions::newProject(model);
    EXPECT_EQ(panels.requests[0].startFolder, folder.path());
    EXPECT_THAT(model.message().toStdString(), testing::StartsWith("Ordner ließ sich nicht anlegen: "));
    // The failed attempt must not have switched the mode either.
    EXPECT_EQ(model.mode(), PrompterMode::frei);

    ProjectActions::newProject(model);
    EXPECT_EQ(model.projectFolder(), folder / "Filme/Neu");
    EXPECT_TRUE(model.needsSetup());
}

TEST_F(ProjectPanels, NothingChangesTheProjectUnderAnOpenEditor)
{
    const QString project = openProjectWith(sampleScript());
    model.beginEditing();

    // These would each open a panel; qOverload picks the import that asks for a file instead of
    // being given one. The two calls of openAny after the loop bring their path along, so they
    // test the way without a panel.
    for (void (*action)(PrompterModel&) : {ProjectActions::newProject, ProjectActions::open, ProjectActions::openVideo,
                                           openFilePanel, qOverload<PrompterModel&>(DocumentActions::importText)})
        action(model);
    model.openAny(folder.path());
    model.openAny(folder.write("text.txt", twoSections));

    EXPECT_THAT(panels.requests, IsEmpty());
    EXPECT_THAT(panels.alerts, IsEmpty());
    EXPECT_EQ(model.projectFolder(), project);
}

} // namespace
} // namespace velisto
