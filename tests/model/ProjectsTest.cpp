/*
 * Puts projects, films and scripts into a test folder, opens them through the model and checks
 * which project is then open, what its velisto.json says and which message appears. Films come
 * from ffmpeg, and the model learns their length only some time after they are opened, so several
 * tests wait for videoDuration. A project is held by an flock on its folder, which the tests take
 * and probe with the flock program from other processes.
 */
#include "base/Json.h"
#include "core/ProjectFile.h"
#include "support/ModelFixture.h"
#include "support/Services.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QStandardPaths>

namespace velisto {

using testing::ElementsAre;

class Projects : public ModelFixture {
public:
    /// Two seconds, upright.
    QString film(const QString& name) const
    {
        QDir().mkpath(QFileInfo(folder / name).path());
        // The format is given outright, so the file is an MP4 whatever its name ends in.
        runTool("ffmpeg", {"-f", "lavfi", "-i", "color=s=90x160:d=2", "-f", "mp4", folder / name});
        return folder / name;
    }

    ProjectFile stored() const { return ProjectFolder{model.projectFolder()}.read().value(); }
};

TEST_F(Projects, ADroppedFilmMakesItsFolderTheProjectAndPlaysToItsEnd)
{
    // There is no velisto.json in Spot yet; dropping the film creates it. The ending in capitals
    // must be recognised too.
    model.openAny(film("Spot/Film.MOV"));
    ASSERT_TRUE(waitUntil([&] { return model.videoDuration() > 0; }));
    EXPECT_EQ(model.windowTitle(), "Spot");
    EXPECT_EQ(model.videoAspect(), 90.0 / 160);
    EXPECT_EQ(stored().video, "Film.MOV");

    model.togglePlay();
    // The clock moves when the test advances it, so each look takes playback on by 0.05 s.
    ASSERT_TRUE(waitUntil([&] {
        advance(0.05);
        return !model.playing();
    }));
    EXPECT_NEAR(model.clock.time(), 2, 0.01);

    model.togglePlay();
    EXPECT_EQ(model.clock.time(), 0);
    EXPECT_TRUE(model.playing());
}

TEST_F(Projects, TheNextRunReopensTheLastOneWithoutRewritingIt)
{
    // The key neu isn't one of the program's, so it would be lost if the file were rewritten. The
    // comparison of bytes at the end would show it.
    const QByteArray file = R"({"modus": "frei", "aufnahmen": "Ton", "ohneVideo": true, "neu": 1})";
    folder.write("B/velisto.json", file);
    openProjectWith({}, "A");
    openProjectWith({}, "Weg");
    openProjectWith(sampleScript(), "B");
    // Opened between the other two and then removed, so it must be missing from the recent list,
    // which has the latest first.
    QDir(folder / "Weg").removeRecursively();

    const PrompterModel next(store, platform());
    EXPECT_THAT(next.recent(), ElementsAre(folder / "B", folder / "A"));
    EXPECT_EQ(next.segments(), sampleScript());
    EXPECT_EQ(next.mode(), PrompterMode::frei);
    EXPECT_EQ(next.recordingsFolder(), folder / "B/Ton");
    EXPECT_TRUE(next.withoutVideo());
    EXPECT_EQ(contentsOf(folder / "B/velisto.json"), file);
}

TEST_F(Projects, WhatCannotBeOpenedIsReportedAndTheOpenOneStays)
{
    const QString project = openProjectWith(sampleScript());
    model.openProject(folder / "Weg");
    EXPECT_EQ(model.message(), "Projekt ließ sich nicht öffnen: Den Ordner „Weg“ gibt es nicht mehr.");
    model.openAny(folder.write("bild.png", ""));
    EXPECT_EQ(model.message(), "„bild.png“ ist weder Video noch Sprechertext noch Projektordner.");

    model.openAny(film("Projekt/gut.mp4"));
    // The broken film is opened right after the good one, whose length may not be known yet. It
    // must replace neither that film nor its name in the project file.
    model.openAny(folder.write("kaputt.mp4", "kein Film"));
    ASSERT_TRUE(waitUntil([&] { return model.videoDuration() > 0; }));
    EXPECT_EQ(stored().video, "gut.mp4");
    EXPECT_TRUE(model.message().startsWith("„kaputt.mp4“ ließ sich nicht öffnen: "));
    EXPECT_EQ(model.projectFolder(), project);
    EXPECT_EQ(model.segments(), sampleScript());
}

TEST_F(Projects, AProjectThatAnotherProgramHoldsIsNotOpenedUntilThatOneEndsHoweverItEnds)
{
    const QString open = openProjectWith(sampleScript());
    const QString shared = folder / "Geteilt";
    folder.write("Geteilt/sprechertext.json", compactJson(listToJson(sampleScript().first(1))));
    // Only flock holds the lock; what it runs ends with the input that this test gives it. Under the name of this
    // program, it is another run of it.
    const QString namedLikeThis = folder / QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable("flock"), namedLikeThis));
    const std::pair<QString, QString> holders[] = {
        {namedLikeThis, "Das Projekt „Geteilt“ ist schon in einem anderen Velisto offen und wird hier nicht geöffnet. "
                        "Schließe es dort, um hier daran zu arbeiten."},
        {"flock", "Ein anderes Programm („flock“) hält den Ordner des Projekts „Geteilt“ fest, darum wird es hier "
                  "nicht geöffnet. Sobald es ihn freigibt, lässt sich das Projekt hier öffnen."},
    };
    Service other;
    for (const auto& [holder, message] : holders) {
        // With nonblock, flock gives up if the lock is taken, so the line gesperrt proves that it
        // is held. cat then waits for input and keeps it held.
        other.launch(holder, {"--exclusive", "--nonblock", "--close", shared, "sh", "-c", "echo gesperrt; exec cat"});
        ASSERT_EQ(other.awaitLine(), "gesperrt");

        model.openProject(shared);
        EXPECT_EQ(model.message(), message);
        EXPECT_EQ(model.projectFolder(), open);
        EXPECT_EQ(model.segments(), sampleScript());
        if (holder == namedLikeThis) {
            // The first holder has to be gone before the second can take the lock. The second
            // stays and is ended after the loop, to show that its lock goes with it.
            other.crash();
            other.waitForFinished();
        }
    }

    other.crash();
    other.waitForFinished();
    model.openProject(shared);
    EXPECT_EQ(model.projectFolder(), shared);

    // Now this program holds it, under any of its names, and the one it left is free again.
    QFile::link(shared, folder / "Verknüpft");
    model.openProject(folder / "Verknüpft");
    EXPECT_EQ(model.projectFolder(), folder / "Verknüpft");
    // The lock is on the folder behind the link, so another process can't get it by its real name
    // either. runTool throws because flock ends with an error.
    EXPECT_THROW(runTool("flock", {"--exclusive", "--nonblock", shared, "true"}), std::runtime_error);
    EXPECT_EQ(runTool("flock", {"--exclusive", "--nonblock", open, "echo", "frei"}), "frei\n");
}

TEST_F(Projects, WhatLiesInAnotherProjectsFolderIsNotWrittenFromThisOne)
{
    const QString other = QFileInfo(folder.write("Anderer Film/velisto.json", R"({"modus": "lesen"})")).path();
    folder.write("Anderer Film/sprechertext.json", compactJson(listToJson(sampleScript())));
    folder.write("Anderer Film/Aufnahmen/Fassung.wav", "Stimme des anderen");
    // A hash for each file, hidden ones too, so a changed, added or removed file shows up. Sorted,
    // as the order in which a folder is listed isn't fixed.
    const auto everything = [&] {
        QStringList files;
        for (QDirIterator entry(other, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); entry.hasNext();) {
            const QString path = entry.next();
            files.append(path + ": " + QCryptographicHash::hash(contentsOf(path), QCryptographicHash::Sha256).toHex());
        }
        files.sort();
        return files;
    };
    const QStringList before = everything();
    const QString recordings = "Die Aufnahmen dieses Projekts liegen im Ordner des Projekts „Anderer Film“; Velisto "
                               "schreibt von hier aus nichts hinein.";
    const QString script = "Der Sprechertext „sprechertext.json“ gehört zum Projekt „Anderer Film“; Velisto ändert "
                           "ihn von hier aus nicht.";
    struct Case {
        QString name;
        QByteArray projectFile;
        QString note;
    };
    // The recordings folder is reached by a relative path, an absolute one and a link. Verknüpft
    // names none in its project file, so the usual folder Aufnahmen applies, which is the link
    // made below.
    const Case cases[] = {
        {"Relativ", R"({"aufnahmen": "../Anderer Film/Aufnahmen"})", recordings},
        {"Absolut", R"({"aufnahmen": ")" + (other + "/Aufnahmen").toUtf8() + R"("})", recordings},
        {"Verknüpft", "{}", recordings},
        {"Sprechertext", R"({"skript": "../Anderer Film/sprechertext.json"})", script},
        {"Beides", R"({"skript": "../Anderer Film/sprechertext.json", "aufnahmen": "../Anderer Film"})",
         recordings + ' ' + script},
    };
    QDir().mkpath(folder / "Verknüpft");
    QFile::link(other + "/Aufnahmen", folder / "Verknüpft/Aufnahmen");
    for (const auto& [name, projectFile, note] : cases) {
        folder.write(name + "/velisto.json", projectFile);
        model.openProject(folder / name);
        EXPECT_EQ(model.message(), note) << name.toStdString();

        // A second of recording would leave a file in the other project if anything were written
        // there. Waiting until the recorder is off gives a late write time to show.
        model.toggleRecording();
        advance(1);
        model.toggleRecording();
        ASSERT_TRUE(waitUntil([&] { return model.recorder.isOff(); }));
        // Only the cases that borrow the script have sections. The commit is of a shorter script,
        // so that a write would change the file.
        if (!model.segments().isEmpty()) {
            EXPECT_FALSE(model.commit(model.segments().first(1), model.fileURL()));
            EXPECT_EQ(model.message(),
                      "Speichern fehlgeschlagen: „sprechertext.json“ gehört zum Projekt „Anderer Film“ "
                      "und bleibt unverändert.");
        }
        EXPECT_EQ(everything(), before) << name.toStdString();
    }

    // A recordings folder elsewhere, as on another disk, is the project's own.
    folder.write("Platte/Aufnahmen/Alt.wav", "");
    folder.write("Eigen/velisto.json", R"({"aufnahmen": "../Platte/Aufnahmen"})");
    model.openProject(folder / "Eigen");
    EXPECT_EQ(model.message(), "");
    EXPECT_TRUE(succeeded(writeFile(model.ownFolders(), folder / "Platte/Aufnahmen/Fassung.wav", "Stimme")));
}

TEST_F(Projects, AFilmOrScriptThatIsMissingForTheMomentStaysNamed)
{
    folder.write("Projekt/velisto.json", R"({"video": "/platte/film.mp4", "skript": "weg.json"})");
    openProjectWith({});
    // Changing the mode saves the project file. Both names must be kept although nothing can be
    // loaded from them.
    model.mode = PrompterMode::frei;
    EXPECT_EQ(stored(), (ProjectFile{.video = "/platte/film.mp4", .skript = "weg.json", .modus = PrompterMode::frei}));

    model.withoutVideo = true;
    model.commit(sampleScript(), folder / "Projekt/neu.json");
    EXPECT_EQ(stored(), (ProjectFile{.skript = "neu.json", .modus = PrompterMode::frei, .ohneVideo = true}));
}

TEST_F(Projects, AScriptSwitchesToItsOwnProjectOrJoinsTheOpenOne)
{
    const QByteArray script = compactJson(listToJson(sampleScript()));
    folder.write("Anderes/velisto.json", "{}");
    openProjectWith({});

    model.openAny(folder.write("Anderes/text.JSON", script));
    EXPECT_EQ(model.projectFolder(), folder / "Anderes");
    // Lose is no project, so the script joins the open one and is stored with its full path, being
    // outside the project folder.
    model.openAny(folder.write("Lose/text.json", script));
    EXPECT_EQ(model.projectFolder(), folder / "Anderes");
    EXPECT_EQ(stored().skript, folder / "Lose/text.json");
}

TEST_F(Projects, AFreshFolderTakesTheNameOfItsFilmWithAllThatIsInIt)
{
    folder.write("Neues Film-Projekt/velisto.json", R"({"aufnahmen": "Ton"})");
    openProjectWith(sampleScript(), "Neues Film-Projekt");
    // The folder has the name of a fresh project, so it is renamed after the film. The project
    // file holds relative names and stays valid, and the recent list has the new place instead of
    // the old, not beside it.
    model.openVideo(film("Neues Film-Projekt/Trailer.mp4"));

    ASSERT_TRUE(waitUntil([&] { return model.videoDuration() > 0; }));
    EXPECT_THAT(model.recent(), ElementsAre(folder / "Trailer"));
    EXPECT_EQ(model.fileURL(), folder / "Trailer/sprechertext.json");
    EXPECT_EQ(model.recordingsFolder(), folder / "Trailer/Ton");
    EXPECT_EQ(stored(), (ProjectFile{"Trailer.mp4", "sprechertext.json", PrompterMode::lesen, {}, "Ton"}));
    EXPECT_FALSE(model.needsSetup());
}

TEST_F(Projects, AFreshFolderStaysWhereItIsWhileATakeIsRecordedIntoIt)
{
    const QString fresh = openProjectWith(sampleScript(), "Neues Film-Projekt");
    const QString trailer = film("Neues Film-Projekt/Trailer.mp4");
    const auto assembled = [&] { return waitUntil([&] { return !model.fassung.working(); }); };
    // With the assembling done first, only the recording can be what keeps the folder in place.
    ASSERT_TRUE(assembled());
    model.toggleRecording();
    advance(1);
    model.openVideo(trailer);
    EXPECT_EQ(model.projectFolder(), fresh);
    EXPECT_TRUE(model.recorder.isOn());

    model.toggleRecording();
    // The take must be on disk before the folder moves, or it would be missing from the new place.
    model.recorder.finishWrites();
    ASSERT_TRUE(assembled());
    model.openVideo(trailer);
    EXPECT_EQ(model.projectFolder(), folder / "Trailer");
    EXPECT_THAT(folder.entries("Trailer/Aufnahmen").filter("Take "), testing::Not(testing::IsEmpty()));
}

} // namespace velisto
