#include "base/Setting.h"
#include "support/Services.h"

namespace velisto {
namespace {

using testing::HasSubstr;

struct Outcome {
    int exitCode = -1;
    QString output;
    QString complaints;
};

Outcome run(const QStringList& arguments)
{
    Service program;
    program.launch(programPath(), arguments);
    program.waitForFinished(-1);
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1, program.readAllStandardOutput(),
            program.readAllStandardError()};
}

TEST(CommandLine, HelpNamesTheOptionsWithoutADisplayOrASetting)
{
    // Without a display Qt could not even start, let alone open a window.
    const ScopedVariable noDisplay("QT_QPA_PLATFORM", "xcb");
    for (const QStringList& arguments :
         {QStringList{"--help"}, {"-platform", "offscreen", "--snapshot-seiten", "leer", "-h"}}) {
        const Outcome help = run(arguments);
        EXPECT_EQ(help.exitCode, 0) << help.complaints;
        EXPECT_THAT(help.output.toStdString(),
                    testing::AllOf(HasSubstr("Aufruf: velisto [Option …]"), HasSubstr("--snapshot ORDNER"),
                                   HasSubstr("--snapshot-seiten LISTE"), HasSubstr("lesen-video, lesen-kopfbild"),
                                   HasSubstr("VL_SNAPSHOT_VIDEO")));
        EXPECT_EQ(help.complaints, "");
    }
    EXPECT_FALSE(QFile::exists(SettingsStore::userFile()));
}

TEST(CommandLine, AnUnknownArgumentIsNamedAndQtsOwnOptionsStillWork)
{
    for (const QString unknown : {"--hilfe", "--snapshot=/tmp/bilder", "film.mp4"}) {
        const Outcome refused = run({"-style", "Fusion", unknown});
        EXPECT_EQ(refused.exitCode, 2) << unknown;
        EXPECT_EQ(refused.complaints,
                  "velisto: Unbekannte Option „" + unknown + "“. Welche es gibt, zeigt velisto --help.\n");
    }
    EXPECT_FALSE(QFile::exists(SettingsStore::userFile()));

    const TestFolder folder;
    const ScopedVariable noDisplay("QT_QPA_PLATFORM", "xcb");
    const Outcome snapshot = run({"-platform", "offscreen", "--snapshot", folder.path(), "--snapshot-seiten", "leer"});
    EXPECT_EQ(snapshot.exitCode, 0) << snapshot.complaints;
    EXPECT_TRUE(QFile::exists(folder / "leer-hell.png"));
}

} // namespace
} // namespace velisto
