/*
 * Checks when velisto.json is written and read, what name a project folder takes from its film,
 * and how the list of recent folders is kept. Saving answers true when it wrote the file and false
 * when there was nothing to write.
 */
#include "core/ProjectFile.h"

#include "base/Json.h"
#include "support/Support.h"

namespace velisto {

using testing::ElementsAre;

TEST(ProjectFile, IsWrittenOnlyWhenThereIsSomethingNewToSay)
{
    const TestFolder folder;
    const ProjectFolder project{folder.path()};
    const QString script = folder / "Texte/../Texte/a.json";
    // A sibling folder whose path starts with the same characters, so the film lies outside the
    // project and its path must stay absolute.
    const QString film = folder.path() + "2/film.mp4";

    EXPECT_EQ(project.save(OwnFolders{}, {}, script, PrompterMode::lesen, false, {}), false);
    EXPECT_TRUE(folder.entries().isEmpty());
    EXPECT_EQ(project.save(OwnFolders{}, film, script, PrompterMode::lesen, true, {}), true);
    EXPECT_EQ(project.save(OwnFolders{}, film, script, PrompterMode::lesen, true, {}), false);
    EXPECT_EQ(parseJson(contentsOf(folder / "velisto.json")),
              QJsonValue(QJsonObject{{"video", film}, {"skript", "Texte/a.json"}, {"modus", "lesen"}}));
}

TEST(ProjectFile, OneThatCannotBeUnderstoodCountsAsMissingButIsKept)
{
    for (const QByteArray broken : {R"({"modus": "Frei"})", R"({"video": 7})", R"({"ohneVideo": 1})", "[]", "{"}) {
        const TestFolder folder;
        folder.write("velisto.json", broken);
        const ProjectFolder project{folder.path()};

        EXPECT_FALSE(project.read()) << broken.data();
        EXPECT_EQ(project.save(OwnFolders{}, {}, {}, PrompterMode::frei, false, {}), true);
        EXPECT_EQ(contentsOf(folder / "velisto.unlesbar.json"), broken);
    }
    // Null and unknown keys are no errors: both leave the defaults.
    EXPECT_EQ(ProjectFile::fromJson(parseJson(R"({"video": null, "neu": 1})")), ProjectFile{});
}

TEST(ProjectFolder, OnlyAFreshFolderTakesAFreeName)
{
    const TestFolder folder;
    folder.write("Belegt/x", "");
    // The 2 at the end still counts as a fresh name. The film gives its base name, trimmed, so "
    // Mein Film .mov" becomes "Mein Film".
    EXPECT_EQ(ProjectFolder::renamed(folder / "Neues Film-Projekt 2", "/f/  Mein Film .mov"), folder / "Mein Film");
    EXPECT_FALSE(ProjectFolder::renamed(folder / "Projekt A", "/f/Mein Film.mov"));
    EXPECT_FALSE(ProjectFolder::renamed(folder / "Neues Film-Projekt", "/f/Belegt.mov"));
    EXPECT_FALSE(ProjectFolder::renamed(folder / "Neues Film-Projekt", "/f/ .mov"));
}

TEST(ProjectFolder, TheRecentListHoldsEightFoldersOnce)
{
    const QStringList full{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"};
    // The trailing slash is dropped before comparing, so /5 moves to the front instead of being
    // listed twice.
    EXPECT_THAT(ProjectFolder::noting("/5/", full), ElementsAre("/5", "/1", "/2", "/3", "/4", "/6", "/7", "/8"));
    EXPECT_THAT(ProjectFolder::noting("/9", full), ElementsAre("/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"));
}

} // namespace velisto
