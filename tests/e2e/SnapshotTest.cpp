/*
 * Runs the program in its screenshot mode and checks what it prints, which files it writes and
 * which it must not. `run` starts it, waits for the end and fills `printed` and `complaints`,
 * which the tests read afterwards and the next run overwrites. Standard output lists the images,
 * while failures go to standard error and into the exit code.
 */
#include "base/Setting.h"
#include "support/Services.h"

#include <QImage>

namespace velisto {

using testing::HasSubstr;

class ScreenshotMode : public testing::Test {
public:
    /// The exit code.
    int run(const QStringList& arguments)
    {
        program.launch(programPath(), arguments);
        program.waitForFinished(-1);
        printed = QString(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        complaints = program.readAllStandardError();
        // A crash gives -1, so it cannot pass for the exit code 1 of a failed write.
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    const TestFolder folder;
    Service program;
    QStringList printed;
    QString complaints;
};

TEST_F(ScreenshotMode, GivesEveryImageAndTheMenusAndLeavesNoOtherTrace)
{
    const PrivateDisplay display;
    const ScopedVariable onThatDisplay("QT_QPA_PLATFORM", "xcb");
    ASSERT_EQ(run({"--snapshot", folder / "Bilder"}), 0) << complaints;

    // Takes the closing line off the list, so that the loop below meets only lines that name an
    // image.
    EXPECT_EQ(printed.takeLast(), "SNAPSHOT fertig " + folder / "Bilder");
    QSet<QByteArray> pictures;
    for (const QString& line : std::as_const(printed)) {
        // Everything after the first space, so a path with spaces stays whole.
        const QString path = line.section(' ', 1);
        EXPECT_EQ(QImage(path).width(), path.contains("einstellungen") ? 500 : 880) << path;
        pictures.insert(contentsOf(path));
    }
    // The set holds file contents, so two identical images would count once and make it 41. The
    // folder has one entry more, `menues.txt`.
    EXPECT_EQ(pictures.size(), 42);
    EXPECT_EQ(folder.entries("Bilder").size(), 43);

    const std::string menus = contentsOf(folder / "Bilder/menues.txt").toStdString();
    EXPECT_THAT(menus, testing::StartsWith("Datei\n  Neues Projekt …\t⇧⌘n\tnewProject\n"));
    EXPECT_THAT(menus, HasSubstr("  ---\n  Abschnitt wiederholen\t⌘⌫\trepeatSection\n"));
    EXPECT_THAT(menus, HasSubstr("  Deckkraft\n    100 %\n"));

    EXPECT_FALSE(QFile::exists(SettingsStore::userFile()));
    EXPECT_FALSE(QFile::exists(QDir::homePath() + "/Documents"));
    EXPECT_FALSE(QFile::exists("/Filme/Ein Tag am Hafen"));
}

TEST_F(ScreenshotMode, OffScreenItGivesTheSelectedPagesAndFailsWhenItCannotWrite)
{
    // An unknown page is passed over without an error, and the known one comes in dark and light.
    ASSERT_EQ(run({"--snapshot", folder.path(), "--snapshot-seiten", "abhoeren,unbekannt"}), 0) << complaints;
    EXPECT_THAT(folder.entries(), testing::ElementsAre("abhoeren-dunkel.png", "abhoeren-hell.png", "menues.txt"));

    folder.makeReadOnly();
    EXPECT_EQ(run({"--snapshot", folder.path(), "--snapshot-seiten", "leer"}), 1);
    // Not even the closing line may appear when writing failed.
    EXPECT_THAT(printed, testing::IsEmpty());
    EXPECT_THAT(complaints.toStdString(), HasSubstr("leer-hell.png“ ließ sich nicht schreiben: "));
}

} // namespace velisto
