/*
 * Checks the two screens that stand before the prompter: the list of recent projects and the setup
 * of an incomplete one. Tests write small project folders to disk, open them through the model and
 * look up rows by names that also carry their state. The views stay open while the model changes,
 * so the rows have to follow without being rebuilt by the test.
 */
#include "prompter/NoProjectView.h"
#include "prompter/ProjectSetupView.h"
#include "support/ModelFixture.h"
#include "support/Views.h"

#include <QAbstractButton>

namespace velisto {
namespace {

using testing::Contains;
using testing::Not;

using StartScreen = ModelFixture;

TEST_F(StartScreen, ListsTheFiveNewestProjectsAndOpensOne)
{
    NoProjectView view(model);
    showView(view);
    EXPECT_THAT(shownTexts(view), Not(Contains("Zuletzt benutzt")));

    QStringList folders;
    // Writing a file creates its folder, and path() then gives the folder without the file name.
    for (const QChar name : QString("ABCDEFGH"))
        folders.append(QFileInfo(folder.write(name + QString("/notiz"), "")).path());
    // Eight folders are set with A first, so A to E are shown and F is the first to drop out.
    model.recent = folders;
    EXPECT_TRUE(findNamed(view, "Projekt E öffnen"));
    EXPECT_FALSE(findNamed(view, "Projekt F öffnen"));

    click(view, "Projekt C öffnen");
    EXPECT_EQ(model.projectFolder(), folder / "C");
}

using SetupScreen = ModelFixture;

TEST_F(SetupScreen, NamesWhatIsMissing)
{
    folder.write("P/velisto.json", R"({"video": "/weg/Film.mp4"})");
    folder.write("P/sprechertext.json", "[]");
    model.openProject(folder / "P");
    ProjectSetupView view(model);
    showView(view);
    EXPECT_TRUE(findNamed(view, "Video, „Film.mp4“ nicht gefunden"));
    // The project names a video that is not there, and as long as it does, going on without one is
    // not offered.
    EXPECT_FALSE(findNamed(view, "Ohne Video weiter"));

    // The click is confined to this row, since another row may have a button of the same name.
    // Afterwards the row goes by a new name and has nothing left to remove.
    click(named(view, "Sprechertext, „sprechertext.json“ ist leer"), "Entfernen");
    EXPECT_FALSE(findNamed(named(view, "Sprechertext, fehlt"), "Entfernen"));

    click(view, "Neu schreiben");
    EXPECT_TRUE(model.editing());
}

TEST_F(SetupScreen, SaysWhyAScriptWasRefused)
{
    // The text alone is exactly as long as allowed. The scene name "A" counts too and makes it
    // 200,001.
    folder.write("P/sprechertext.json", R"([{"szene": "A", "start": 1, "ende": 2, "text": ")"
                                            + QByteArray(Segment::longestScript, 'a') + R"("}])");
    model.openProject(folder / "P");
    ProjectSetupView view(model);
    showView(view);
    EXPECT_TRUE(findNamed(view, "Sprechertext, Der Sprechertext ist zu lang: 200.001 Zeichen, möglich sind höchstens "
                                "200.000."));
    // Valid JSON, but an object in place of a list, so the refusal is about the format.
    folder.write("P/sprechertext.json", R"({"szene": "A"})");
    model.reload();
    EXPECT_TRUE(findNamed(view, "Sprechertext, Die Datei ist kein Sprechertext im erwarteten Format (Liste mit szene, "
                                "start, ende, text)."));
}

TEST_F(SetupScreen, GoingOnWithoutVideoIsKeptWithTheProject)
{
    const QString project = openProjectWith(sampleScript());
    ProjectSetupView view(model);
    showView(view, {520, 600});
    EXPECT_TRUE(findNamed(view, "Sprechertext, sprechertext.json, 3 Abschnitte"));
    for (const auto* button : view.findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            // The visible part is compared with the size hint, so a button that is clipped or
            // squeezed at this window size fails.
            EXPECT_EQ(button->visibleRegion().boundingRect().size(), button->sizeHint()) << button->text();
        }
    }

    click(view, "Ohne Video weiter");
    // Another folder is opened in between, so the project is really opened anew and the choice has
    // to come from what was kept with it.
    model.openProject(folder.path());
    model.openProject(project);
    EXPECT_FALSE(model.needsSetup());
}

} // namespace
} // namespace velisto
