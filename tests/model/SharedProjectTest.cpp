/*
 * Opens projects whose files or folders are symbolic links, were renamed, or hold leftovers and
 * damaged files, and checks where the model writes. A link that leads out of its folder is refused
 * with a message and its target stays as it is; one that stays inside is followed, and so is a
 * recordings folder that is itself a link. Links are set before the project is opened or the file
 * is used. Saves are set off by ordinary actions such as changing the mode, after which the tests
 * compare messages, folder entries and file contents.
 */
#include "base/Files.h"
#include "base/Json.h"
#include "base/Paths.h"
#include "music/MusicFile.h"
#include "support/ListeningFixture.h"

#include <sys/stat.h>

namespace velisto {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// A project as it comes from someone else, beside a private file of the speaker's.
class SharedProject : public ModelFixture {
protected:
    // The members are initialised before this body runs, so the file exists by now. It becomes
    // readable and writable for its owner alone.
    SharedProject() { ::chmod(qPrintable(secret), 0600); }

    /// Speaks a free take of two seconds and waits until it is written.
    void speakFreeTake()
    {
        model.seek(5);
        model.toggleTake();
        // Playback starts some time after the toggle, and advancing earlier would not count
        // towards the take. The mode has to be set to free before this is called.
        ASSERT_TRUE(waitUntil([this] { return model.playing(); }));
        advance(2);
        model.toggleRecording();
        model.recorder.finishWrites();
    }

    const QString secret = folder.write("Privat/geheim", "geheim");
    const QString project = folder / "Projekt";
};

TEST_F(SharedProject, ALinkedTakeBookIsNeitherCopiedNorReplaced)
{
    folder.write("Projekt/sprechertext.json", compactJson(listToJson(sampleScript())));
    // The folder must exist before a link can be created in it.
    QDir().mkpath(project + "/Aufnahmen/Frei");
    QFile::link(secret, project + "/Aufnahmen/Frei/takes.json");
    model.openProject(project);
    model.mode = PrompterMode::frei;

    speakFreeTake();
    EXPECT_THAT(model.message().toStdString(),
                HasSubstr("„takes.json“ ist eine Verknüpfung, die aus dem Ordner „Aufnahmen“ hinausführt"));
    EXPECT_EQ(contentsOf(secret), "geheim");
    // One JSON entry means that no copy of the linked content was put beside it, which would have
    // carried the private text into the shared project.
    EXPECT_THAT(folder.entries("Projekt/Aufnahmen/Frei").filter(".json"), ElementsAre("takes.json"));
    // The take itself is kept, and the rest of the project goes on.
    EXPECT_EQ(folder.entries("Projekt/Aufnahmen/Frei").filter(".wav").size(), 1);
    EXPECT_EQ(model.book().takes.size(), 1);
}

TEST_F(SharedProject, ALinkedProjectFileIsNeitherCopiedNorReplaced)
{
    folder.write("Projekt/sprechertext.json", compactJson(listToJson(sampleScript())));
    QFile::link(secret, project + "/velisto.json");
    model.openProject(project);

    // Changing the mode makes the model save its project file, which is the write that must be
    // refused here.
    model.mode = PrompterMode::frei;
    EXPECT_EQ(model.message(), "Projekt ließ sich nicht speichern: „velisto.json“ ist eine Verknüpfung, die aus dem "
                               "Ordner „Projekt“ hinausführt, und bleibt unverändert.");
    EXPECT_EQ(contentsOf(secret), "geheim");
    EXPECT_THAT(folder.entries("Projekt"), ElementsAre("sprechertext.json", "velisto.json"));
}

TEST_F(SharedProject, ALinkThatStaysInsideTheProjectIsFollowed)
{
    const QString stored = folder.write("Projekt/Stand/velisto.json", R"({"modus": "lesen"})");
    // The relative target is resolved from the link's own folder, so it stays within the project.
    QFile::link("Stand/velisto.json", project + "/velisto.json");
    model.openProject(project);

    model.mode = PrompterMode::frei;
    EXPECT_EQ(model.message(), "");
    // The write has to go through to the stored file. Replacing the path itself would turn the
    // link into a plain file and leave the old state behind.
    EXPECT_TRUE(QFileInfo(project + "/velisto.json").isSymLink());
    EXPECT_EQ(readJson(stored).value()["modus"], "frei");
}

TEST_F(SharedProject, AFolderRenamedWhileOpenIsNotMadeAgain)
{
    openProjectWith(sampleScript());
    model.toggleRecording();
    advance(2);
    const QString renamed = folder / "Umbenannt";
    // The rename happens while a take is running, so the folder known to the model is gone when
    // the take is to be saved.
    ASSERT_TRUE(QDir().rename(project, renamed));
    model.toggleRecording();
    model.recorder.finishWrites();

    const QString refuge = Recorder::defaultFolder();
    // The take is kept in the default folder. Creating the old path again would leave two
    // projects, one of them nearly empty.
    EXPECT_EQ(folderOf(model.recorder.lastTakeURL()), refuge);
    EXPECT_THAT(model.recorder.notice().toStdString(),
                HasSubstr(("Der Take liegt stattdessen in „" + refuge + "“.").toStdString()));
    model.mode = PrompterMode::frei;
    EXPECT_EQ(model.message(), "Den Projektordner „Projekt“ gibt es nicht mehr: Er wurde umbenannt oder entfernt. "
                               "Velisto legt ihn nicht neu an.");
    EXPECT_FALSE(QFileInfo::exists(project));
    EXPECT_THAT(folder.entries("Umbenannt/Aufnahmen"), IsEmpty());
}

TEST_F(SharedProject, OpeningAProjectRemovesWhatAKilledWriterLeftInIt)
{
    // Id128 writes the identifier as 32 hexadecimal digits without braces or hyphens. The file
    // "velisto-fremd.neu" has neither the leading dot nor such an identifier and must stay.
    const QString leftover = ".velisto-" + QUuid::createUuid().toString(QUuid::Id128) + ".neu";
    for (const char* place : {"Projekt/", "Projekt/Aufnahmen/", "Projekt/Aufnahmen/Frei/"})
        folder.write(place + leftover, "halb");
    folder.write("Projekt/Aufnahmen/Frei/velisto-fremd.neu", "fremd");

    openProjectWith(sampleScript());
    EXPECT_THAT(folder.entries("Projekt"), ElementsAre("Aufnahmen", "sprechertext.json"));
    EXPECT_THAT(folder.entries("Projekt/Aufnahmen"), ElementsAre("Frei"));
    EXPECT_THAT(folder.entries("Projekt/Aufnahmen/Frei"), ElementsAre("velisto-fremd.neu"));
}

TEST_F(SharedProject, ARecordingsFolderReachedThroughALinkIsTheProjectsOwn)
{
    // "Aufnahmen" lies on another disk; a link inside it leads out of it, to the speaker's private folder.
    const QString disk = folder / "Platte/Aufnahmen";
    const QString leftover = ".velisto-" + QUuid::createUuid().toString(QUuid::Id128) + ".neu";
    folder.write("Platte/Aufnahmen/" + leftover, "halb");
    folder.write("Privat/" + leftover, "fremd");
    QFile::link(folder / "Privat", disk + "/Musik");
    folder.write("Projekt/sprechertext.json", compactJson(listToJson(sampleScript())));
    QFile::link(disk, project + "/Aufnahmen");
    model.openProject(project);
    // Opening cleans the folder behind the "Aufnahmen" link, but a leftover of the same name
    // behind the inner link "Musik" is not touched.
    EXPECT_THAT(folder.entries("Platte/Aufnahmen"), ElementsAre("Musik"));
    EXPECT_THAT(folder.entries("Privat"), ElementsAre(leftover, "geheim"));

    model.toggleRecording();
    advance(6);
    model.toggleRecording();
    model.recorder.finishWrites();
    // The take's path keeps going through the project's link instead of naming the other disk.
    EXPECT_EQ(folderOf(model.recorder.lastTakeURL()), project + "/Aufnahmen");
    EXPECT_THAT(model.recorder.notice().toStdString(), Not(HasSubstr("ließ sich nicht")));
    model.fassung.refresh(model);
    ASSERT_TRUE(waitUntil([this] {
        settle();
        return !model.fassung.working();
    })) << model.fassung.status().toStdString();
    EXPECT_TRUE(model.fassung.hasVoice()) << model.fassung.status().toStdString();
    ASSERT_FALSE(model.fassung.rows().isEmpty());
    model.fassung.choose(fileNameOf(model.recorder.lastTakeURL()), model.fassung.rows().first(), model);
    model.fassung.saveBed([](MusicBed& bed) { bed.volume = 0.8F; }, model);
    ASSERT_TRUE(waitUntil([this] {
        settle();
        return !model.fassung.working();
    }));
    // Six seconds from the start cover one of the three sections, which leaves two silent.
    EXPECT_EQ(model.fassung.status(), "2 Abschnitte ohne Aufnahme, dort bleibt es still.");

    model.mode = PrompterMode::frei;
    speakFreeTake();
    // Writes the book of takes now, so that its message and its file can be checked.
    model.flushBook();
    EXPECT_EQ(model.message(), "");
    EXPECT_THAT(folder.entries("Platte/Aufnahmen/Frei").filter(".json"), ElementsAre("takes.json"));
    EXPECT_THAT(folder.entries("Platte/Aufnahmen").filter(QRegularExpression("^Take .*\\.wav$")).size(), 1);
    // The voice, the choices and the music bed were each written by a step above, and all of them
    // must arrive on the other disk.
    for (const char* name : {"Fassung.wav", "fassung.json", "musik.json"})
        EXPECT_TRUE(QFileInfo::exists(disk + '/' + name)) << name;

    // What lies behind the link inside it stays as it is.
    EXPECT_EQ(errorOf(MusicFile::addCopyOf(model.ownFolders(), disk + "/Fassung.wav", project + "/Aufnahmen/Musik")),
              "„Musik“ ist eine Verknüpfung, die aus dem Ordner „Aufnahmen“ hinausführt, und bleibt unverändert.");
    EXPECT_THAT(folder.entries("Privat"), ElementsAre(leftover, "geheim"));
}

using SharedListening = ListeningFixture;

TEST_F(SharedListening, ALinkedVoiceFileIsNotReplaced)
{
    const QString secret = folder.write("Privat/x", "geheim");
    writeTakes();
    // The link takes the name under which the assembled voice is saved, so refreshing runs into
    // it.
    QFile::link(secret, recordings + "/Fassung.wav");
    fassung.refresh(model);
    ASSERT_TRUE(finished());

    EXPECT_EQ(fassung.status(), "Stimme ließ sich nicht zusammenstellen: „Fassung.wav“ ist eine Verknüpfung, die aus "
                                "dem Ordner „Projekt“ hinausführt, und bleibt unverändert.");
    EXPECT_EQ(contentsOf(secret), "geheim");
    // The voice could not be saved, but the rows of all three sections are still there.
    EXPECT_EQ(fassung.rows().size(), 3);
}

TEST_F(SharedListening, AnUnreadableMusicBedIsKeptBeforeANewChoiceIsWritten)
{
    // Cut off after a comma, this is no valid JSON, so its volume cannot be taken over. The bytes
    // are set aside before the new choice gets the file name.
    const QByteArray cut = R"({"volume":0.8,"under":0.3,)";
    folder.write("Projekt/Aufnahmen/musik.json", cut);
    fassung.saveBed([](MusicBed& bed) { bed.file = "Thema.wav"; }, model);

    EXPECT_EQ(contentsOf(recordings + "/musik.unlesbar.json"), cut);
    EXPECT_EQ(fassung.musicStatus(), "„musik.json“ ließ sich nicht lesen und liegt als „musik.unlesbar.json“ daneben; "
                                     "die Musik-Auswahl ist neu gespeichert.");
    EXPECT_EQ(MusicBed::load(recordings).file, "Thema.wav");
}

} // namespace
} // namespace velisto
