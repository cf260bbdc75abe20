/*
 * Writes, copies and makes folders in temporary directories and then looks at what stands on disk,
 * down to links and permissions. Each operation is given the OwnFolders it may work in: a link
 * that leads out of them is refused, one that stays inside is followed, and an empty set confines
 * nothing. Content goes through PendingFile, which changes its target only on commit. Many tests
 * therefore check two things, the message of a refusal and that the folders list nothing new
 * afterwards.
 */
#include "base/Files.h"
#include "base/Paths.h"

#include "support/Support.h"

#include <QScopeGuard>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velisto {

using testing::ElementsAre;

namespace {

// Stands in as the judge that keepAside asks for its reason, where a test doesn't care about that
// question.
Aside unreadable()
{
    return Aside::unreadable;
}

} // namespace

TEST(Files, AnAbandonedOrRefusedWriteLeavesTheOldFileAndNothingElse)
{
    const TestFolder folder;
    const QString target = folder.write("a.json", "old");
    {
        // The block ends the unfinished write before the folder becomes read-only, so the listing
        // below covers both the abandoned and the refused write.
        auto pending = PendingFile::create(OwnFolders{}, target);
        ASSERT_TRUE(succeeded(pending->append("half")));
    }
    folder.makeReadOnly();

    EXPECT_EQ(errorOf(writeFile(OwnFolders{}, target, "new")), "Die Zugriffsrechte fehlen.");
    EXPECT_EQ(contentsOf(target), "old");
    EXPECT_THAT(folder.entries(), ElementsAre("a.json"));
}

TEST(Files, WritingThroughALinkKeepsTheLink)
{
    const TestFolder folder;
    const QString real = folder.write("real/a.json", "old");
    QFile::link(real, folder / "link.json");

    // Renaming a finished file onto the link's own path would put a plain file in its place and
    // leave the real one old.
    ASSERT_TRUE(succeeded(writeFile(OwnFolders{}, folder / "link.json", "new")));
    EXPECT_EQ(contentsOf(real), "new");
}

TEST(Files, CopiesAsideNeverReplaceEachOther)
{
    const TestFolder folder;
    // The second "one" finds an equal copy already there and adds none, while "two" needs a name
    // of its own.
    for (const char* broken : {"one", "one", "two"})
        ASSERT_TRUE(succeeded(keepAside(OwnFolders{}, folder.write("takes.json", broken), unreadable)));

    EXPECT_THAT(folder.entries(), ElementsAre("takes.json", "takes.unlesbar 2.json", "takes.unlesbar.json"));
    EXPECT_EQ(contentsOf(folder / "takes.unlesbar.json"), "one");
    EXPECT_EQ(contentsOf(folder / "takes.unlesbar 2.json"), "two");
}

TEST(Files, AFileIsKeptAsideOnlyWhereSomethingStandsAndForAReason)
{
    const TestFolder folder;
    int judged = 0;
    // The outer call only builds the judge; the counter moves when keepAside really asks it.
    const auto judge = [&](Aside why) {
        return [&judged, why] {
            ++judged;
            return why;
        };
    };
    // An empty path is a success that says no copy was needed, as opposed to an error.
    EXPECT_EQ(keepAside(OwnFolders{}, folder / "fehlt.json", judge(Aside::unreadable)), QString());
    QFile::link(folder / "nirgends", folder / "tot.json");
    EXPECT_FALSE(keepAside(OwnFolders{}, folder / "tot.json", judge(Aside::unreadable)))
        << "a broken link is not passed over";
    // The one judgement is that for the broken link; the missing file was never judged.
    EXPECT_EQ(judged, 1) << "where nothing stands, nothing is judged";

    const QString script = folder.write("sprechertext.json", "von anderswo");
    EXPECT_EQ(keepAside(OwnFolders{}, script, judge(Aside::none)), QString());
    EXPECT_EQ(keepAside(OwnFolders{}, script, judge(Aside::changed)), folder / "sprechertext.geändert.json");
    EXPECT_EQ(contentsOf(folder / "sprechertext.geändert.json"), "von anderswo");
    EXPECT_THAT(folder.entries(), ElementsAre("sprechertext.geändert.json", "sprechertext.json"));
}

TEST(Files, OnlyRegularFilesAreRead)
{
    const TestFolder folder;
    // Nobody writes to this pipe, so simply opening it for reading would block the test; /dev/zero
    // in turn would never end.
    mkfifo(qPrintable(folder / "pipe"), 0600);
    for (const QString& path : {folder / "pipe", folder / "missing", folder.path(), QString("/dev/zero")})
        EXPECT_FALSE(readFile(path)) << path;
}

namespace {

/// The project and its recordings folder, beside a file of someone else's that must stay as it is.
struct ForeignLinks {
    // Must stay the first member, since the others are initialised in order and write into it.
    const TestFolder folder;
    const QString project = folder / "Projekt";
    const QString secret = folder.write("Privat/geheim", "geheim");
    const QString recordings = QFileInfo(folder.write("Projekt/Aufnahmen/Take.wav", "Ton")).path();
    // Only the project is an own folder, which leaves "Privat" outside although it lies right
    // beside it.
    const OwnFolders own{{project}};
};

mode_t permissionsOf(const QString& path)
{
    // Stays zero if stat fails, so a missing file shows as having no permissions at all.
    struct stat status = {};
    ::stat(qPrintable(path), &status);
    // Drops the bits for the file type.
    return status.st_mode & 0777;
}

} // namespace

TEST(Files, ACopyAsideTakesAFreeNamePastWhateverStandsAtItsOwn)
{
    const ForeignLinks links;
    const QString script = links.folder.write("Projekt/sprechertext.json", "von anderswo");
    const QString name = links.project + "/sprechertext.geändert.json";
    // Each function puts something else at the first name that a copy would take. In the third
    // case the link leads to equal content, yet it must not pass for a copy already made.
    const std::pair<QString, std::function<void()>> cases[] = {
        {"Ordner", [&] { QDir().mkpath(name); }},
        {"Verknüpfung hinaus", [&] { QFile::link(links.secret, name); }},
        {"Verknüpfung hinaus, gleicher Inhalt",
         [&] { QFile::link(links.folder.write("Privat/gleich", "von anderswo"), name); }},
        {"Verknüpfung ins Leere", [&] { QFile::link(links.folder / "nirgends", name); }},
    };
    for (const auto& [what, standing] : cases) {
        standing();
        const Result<QString> copy = keepAside(links.own, script, [] { return Aside::changed; });
        ASSERT_TRUE(succeeded(copy)) << what.toStdString();
        EXPECT_EQ(*copy, links.project + "/sprechertext.geändert 2.json") << what.toStdString();
        EXPECT_EQ(contentsOf(*copy), "von anderswo");
        ASSERT_TRUE(QFile::remove(*copy));
        // What stood there is still a folder or a link, not replaced by a file.
        EXPECT_TRUE(QFileInfo(name).isDir() || QFileInfo(name).isSymLink()) << what.toStdString();
        // One call clears the folder and the next the links, so that the next case finds the name
        // free again.
        QDir(name).removeRecursively();
        QFile::remove(name);
    }
    EXPECT_EQ(contentsOf(links.secret), "geheim");
    // "gleich" was put there by the third case itself; nothing was written through the links.
    EXPECT_THAT(links.folder.entries("Privat"), ElementsAre("geheim", "gleich"));
}

TEST(Files, NothingOutsideTheFolderIsWrittenOrCopiedThroughALink)
{
    const ForeignLinks links;
    QFile::link(links.secret, links.project + "/velisto.json");
    QFile::link(links.secret, links.recordings + "/Fassung.wav");
    QFile::link(links.folder / "Privat", links.recordings + "/Frei");
    const QString voice = links.folder.write("Projekt/Aufnahmen/neu.wav", "Stimme");

    struct Case {
        QString name;
        Result<void> outcome;
        QString error;
    };
    // The five attempts are made while this array is filled, in this order; the loop below only
    // compares their messages. A path whose last part is the link is said to be one, a path
    // further down to lie behind one.
    const Case cases[] = {
        {"Projektdatei", writeFile(links.own, links.project + "/velisto.json", "{}"),
         "„velisto.json“ ist eine Verknüpfung, die aus dem Ordner „Projekt“ hinausführt, und bleibt unverändert."},
        {"Kopie",
         PendingFile::copyOf(links.own, voice, links.recordings + "/Fassung.wav").and_then(&PendingFile::commit),
         "„Fassung.wav“ ist eine Verknüpfung, die aus dem Ordner „Projekt“ hinausführt, und bleibt unverändert."},
        {"Ordner dahinter", writeFile(links.own, links.recordings + "/Frei/geheim", "{}"),
         "„geheim“ liegt hinter einer Verknüpfung, die aus dem Ordner „Projekt“ hinausführt, und bleibt unverändert."},
        {"neuer Ordner dahinter", makeFolder(links.own, links.recordings + "/Frei/Neu"),
         "„Frei“ ist eine Verknüpfung, die aus dem Ordner „Projekt“ hinausführt, und bleibt unverändert."},
        {"Kopie beiseite", keepAside(links.own, links.project + "/velisto.json", unreadable).map([](const QString&) {}),
         "„velisto.json“ ist eine Verknüpfung, die aus dem Ordner „Projekt“ hinausführt, und bleibt unverändert."},
    };
    for (const Case& refused : cases)
        EXPECT_EQ(errorOf(refused.outcome), refused.error) << refused.name.toStdString();

    EXPECT_EQ(contentsOf(links.secret), "geheim");
    EXPECT_THAT(links.folder.entries("Privat"), ElementsAre("geheim"));
    // The lists would also show half-written files that a refusal had left behind.
    EXPECT_THAT(links.folder.entries("Projekt"), ElementsAre("Aufnahmen", "velisto.json"));
    EXPECT_THAT(links.folder.entries("Projekt/Aufnahmen"), ElementsAre("Fassung.wav", "Frei", "Take.wav", "neu.wav"));
    // The rest of the project is written as before.
    EXPECT_TRUE(succeeded(writeFile(links.own, links.recordings + "/fassung.json", "{}")));
}

TEST(Files, ALinkThatStaysInsideTheFolderIsFollowedAndStaysALink)
{
    const ForeignLinks links;
    const QString older = links.folder.write("Projekt/Fassungen/sprechertext.json", "alt");
    QFile::link(older, links.project + "/sprechertext.json");
    // Relative links count from the folder they stand in, so this leads to "Projekt/Fassungen".
    QFile::link("../Fassungen", links.recordings + "/Frei");

    ASSERT_TRUE(succeeded(writeFile(links.own, links.project + "/sprechertext.json", "neu")));
    ASSERT_TRUE(succeeded(writeFile(links.own, links.recordings + "/Frei/takes.json", "{}")));
    EXPECT_EQ(contentsOf(older), "neu");
    EXPECT_TRUE(QFileInfo(links.project + "/sprechertext.json").isSymLink());
    EXPECT_EQ(contentsOf(links.project + "/Fassungen/takes.json"), "{}");

    const Result<QString> copy = keepAside(links.own, links.project + "/sprechertext.json", unreadable);
    ASSERT_TRUE(succeeded(copy));
    // The copy goes beside the link and not beside the file it leads to, though its content is
    // read through it.
    EXPECT_EQ(*copy, links.project + "/sprechertext.unlesbar.json");
    EXPECT_EQ(contentsOf(*copy), "neu");
}

TEST(Files, ARecordingsFolderBehindALinkIsAnOwnFolderOfItsOwn)
{
    const TestFolder folder;
    const QString project = QFileInfo(folder.write("Projekt/velisto.json", "{}")).path();
    const QString disk = QFileInfo(folder.write("Platte/Aufnahmen/Take.wav", "Ton")).path();
    QFile::link(disk, project + "/Aufnahmen");
    QFile::link(project, disk + "/Projekt"); // Out of the recordings folder, if into the project.
    // Naming the linked folder itself is what permits the way through it.
    const OwnFolders own({project, project + "/Aufnahmen"});

    ASSERT_TRUE(succeeded(makeFolder(own, project + "/Aufnahmen/Frei")));
    ASSERT_TRUE(succeeded(writeFile(own, project + "/Aufnahmen/Frei/takes.json", "{}")));
    EXPECT_EQ(contentsOf(disk + "/Frei/takes.json"), "{}");
    // The target lies in the project, which is an own folder too, but the path is judged by the
    // innermost one, "Aufnahmen", and leads out of that.
    EXPECT_EQ(errorOf(writeFile(own, project + "/Aufnahmen/Projekt/velisto.json", "[]")),
              "„velisto.json“ liegt hinter einer Verknüpfung, die aus dem Ordner „Aufnahmen“ hinausführt, und bleibt "
              "unverändert.");
    EXPECT_EQ(contentsOf(project + "/velisto.json"), "{}");
    // Among the folders of the project alone, it is a link that leads out.
    EXPECT_EQ(errorOf(makeFolder(OwnFolders({project}), project + "/Aufnahmen/Musik")),
              "„Aufnahmen“ ist eine Verknüpfung, die aus dem Ordner „Projekt“ hinausführt, und bleibt unverändert.");
    EXPECT_THAT(folder.entries("Platte/Aufnahmen"), ElementsAre("Frei", "Projekt", "Take.wav"));
}

TEST(Files, ACopyAsideHasNoMorePermissionsThanTheOriginal)
{
    const TestFolder folder;
    // With an empty mask new files get exactly the mode they are created with, so a copy made too
    // open would show. The mask holds for the whole process and is put back at the end.
    const auto umask = qScopeGuard([old = ::umask(0)] { ::umask(old); });
    for (const mode_t permissions : {0600, 0640, 0444}) {
        // The mode as decimal text, 384 for 0600, gives each round its own content; with equal
        // content the copy of an earlier round would do and its permissions be compared.
        const QString original = folder.write("takes.json", QByteArray::number(permissions));
        ::chmod(qPrintable(original), permissions);
        const Result<QString> copy = keepAside(OwnFolders{}, original, unreadable);
        ASSERT_TRUE(succeeded(copy));
        EXPECT_EQ(permissionsOf(*copy), permissions) << *copy;
        ::chmod(qPrintable(original), 0600);
    }
}

TEST(Files, AnOwnFolderThatIsGoneIsNotMadeAgain)
{
    // Take.wav has already brought both folders into being, so the project is known to exist
    // before it is removed.
    const ForeignLinks links;
    ASSERT_TRUE(succeeded(makeFolder(links.own, links.recordings + "/Frei")));
    ASSERT_TRUE(QDir(links.project).removeRecursively());

    // Making all missing parents would quietly bring back a project that was moved or deleted; the
    // check has to come before that.
    EXPECT_EQ(errorOf(makeFolder(links.own, links.recordings + "/Frei")), "Den Ordner „Projekt“ gibt es nicht mehr.");
    EXPECT_EQ(errorOf(writeFile(links.own, links.project + "/velisto.json", "{}")),
              "Den Ordner „Projekt“ gibt es nicht mehr.");
    EXPECT_FALSE(QFileInfo::exists(links.project));
    // Elsewhere folders are made with all that is missing above them.
    EXPECT_TRUE(succeeded(makeFolder(links.own, links.folder / "Anderswo/Aufnahmen/Frei")));
}

TEST(Files, OnlyAFolderThatCouldNotBeMadeIsCalledSo)
{
    const ForeignLinks links;
    QFile::link(links.folder / "Privat", links.recordings + "/Frei");
    // Mode 0500 allows no new entries. Root would not be held back by it, so the test needs an
    // ordinary user.
    QDir().mkpath(links.project + "/Schreibgeschützt");
    ::chmod(qPrintable(links.project + "/Schreibgeschützt"), 0500);
    // makeFolder puts real failures to make a folder through this wording; the refusal of a link
    // below comes back without it.
    const auto notMade = [](const Error& cause) { return Error{"Nicht angelegt: " + cause.description}; };

    EXPECT_EQ(errorOf(makeFolder(links.own, links.project + "/Schreibgeschützt/Neu", notMade)),
              "Nicht angelegt: Die Zugriffsrechte fehlen.");
    EXPECT_EQ(errorOf(makeFolder(links.own, links.recordings + "/Frei", notMade)),
              "„Frei“ ist eine Verknüpfung, die aus dem Ordner „Projekt“ hinausführt, und bleibt unverändert.");
    ::chmod(qPrintable(links.project + "/Schreibgeschützt"), 0700);

    // A disk that is not plugged in, inside an own folder or anywhere else.
    const QString disk = links.folder / "Platte/Aufnahmen";
    QFile::link(disk, links.project + "/Ausgelagert");
    QFile::link(disk, links.folder / "Ausgelagert");
    const QString gone = "Nicht angelegt: „Ausgelagert“ führt zu einem Ordner, der nicht da ist: „" + disk + "“.";
    EXPECT_EQ(errorOf(makeFolder(links.own, links.project + "/Ausgelagert/Frei", notMade)), gone);
    EXPECT_EQ(errorOf(makeFolder(links.own, links.folder / "Ausgelagert/Frei", notMade)), gone);
    // Making the missing folders would put a stray one where the disk belongs.
    EXPECT_FALSE(QFileInfo::exists(links.folder / "Platte"));
}

TEST(Files, OnlyTheLeftoversOfKilledWritersAreRemoved)
{
    const TestFolder folder;
    // A leftover is named ".velisto-", 32 lowercase hex digits and ".neu". The foreign names each
    // miss one part of that: the case, the end, the length or the leading dot.
    const QString hex(32, 'a');
    const QStringList foreign{".velisto-" + hex.toUpper() + ".neu", ".velisto-" + hex + ".neu.alt", ".velisto-abc.neu",
                              "velisto-" + hex + ".neu"};
    // The folder itself and those directly in it are searched, but not "Frei/Tiefer", one level
    // further down.
    for (const QString& name : foreign
                                   + QStringList{".velisto-" + hex + ".neu", "Frei/.velisto-" + hex + ".neu",
                                                 "Frei/Tiefer/.velisto-" + hex + ".neu"})
        folder.write(name, "halb");
    const TestFolder outside;
    const QString secret = outside.write(".velisto-" + QString(32, 'b') + ".neu", "geheim");
    // Its name fits, but it is a link and stays, as does what lies behind the linked folder.
    QFile::link(secret, folder / ".velisto-" + QString(32, 'c') + ".neu");
    QFile::link(outside.path(), folder / "Verknüpft");
    // A writer between naming its file and committing it holds it locked.
    const QString held = folder.write(".velisto-" + QString(32, 'd') + ".neu", "halb");
    // A flock belongs to the open file and not to the process, so this lock also holds against the
    // cleaning done by the same process.
    const int holding = ::open(qPrintable(held), O_RDONLY | O_CLOEXEC);
    ::flock(holding, LOCK_EX);
    const auto releasing = qScopeGuard([holding] { ::close(holding); });
    // Stays open across the cleaning and is committed after it, which must still work.
    auto writing = PendingFile::create(OwnFolders{}, folder / "takes.json");
    ASSERT_TRUE(succeeded(writing));

    removeLeftovers(OwnFolders({folder.path()}));

    QStringList staying = foreign;
    // The open write is not in this list, as it shows no name in the folder before its commit.
    staying << ".velisto-" + QString(32, 'c') + ".neu" << fileNameOf(held) << "Frei"
            << "Verknüpft";
    staying.sort();
    EXPECT_EQ(folder.entries(), staying);
    EXPECT_THAT(folder.entries("Frei"), ElementsAre("Tiefer"));
    EXPECT_THAT(folder.entries("Frei/Tiefer"), ElementsAre(".velisto-" + hex + ".neu"));
    EXPECT_EQ(contentsOf(secret), "geheim");
    ASSERT_TRUE(succeeded(writing->append("{}")));
    EXPECT_TRUE(succeeded(writing->commit()));
    EXPECT_EQ(contentsOf(folder / "takes.json"), "{}");
}

TEST(Files, AKilledWriterLeavesNothingBesideItsTarget)
{
    const TestFolder folder;
    const QString target = folder / "Film Fassung.mp4";
    const pid_t writer = ::fork();
    // The child must never return into the test runner, or the remaining tests would run twice;
    // SIGKILL makes sure of that and lets no destructor clean up.
    if (writer == 0) {
        auto file = PendingFile::create(OwnFolders{}, target);
        const QByteArray block(1 << 20, 'x');
        // 16 blocks of 1 MiB, so that the kill comes after real writing and not only after the
        // file was opened.
        for (int count = 0; file && count < 16; ++count)
            (void)file->append(block);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    // Shows that the child died by the signal and did not leave by an ordinary exit.
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_THAT(folder.entries(), testing::IsEmpty());
}

} // namespace velisto
