/*
 * Runs the built program as a child process and checks its exit code and both output streams. Help
 * ends with 0 and a wrong argument with 2, and neither may leave a settings file behind.
 */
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
    // A crash gives -1, which no test expects, so it cannot pass for an exit code of 0 or 2.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1, program.readAllStandardOutput(),
            program.readAllStandardError()};
}

TEST(CommandLine, HelpNamesTheOptionsWithoutADisplayOrASetting)
{
    // Without a display Qt could not even start, let alone open a window.
    const ScopedVariable noDisplay("QT_QPA_PLATFORM", "xcb");
    // The second list puts an option with a value before -h, so help has to be found behind other
    // arguments too.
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
    // The form with = is not split, so the complaint names the whole argument. -style Fusion comes
    // first and is left to Qt.
    for (const QString unknown : {"--hilfe", "--snapshot=/tmp/bilder", "film.mp4"}) {
        const Outcome refused = run({"-style", "Fusion", unknown});
        EXPECT_EQ(refused.exitCode, 2) << unknown;
        EXPECT_EQ(refused.complaints,
                  "velisto: Unbekannte Option „" + unknown + "“. Welche es gibt, zeigt velisto --help.\n");
    }
    EXPECT_FALSE(QFile::exists(SettingsStore::userFile()));

    // Without a display: an option without its value is named before anything starts.
    const ScopedVariable noDisplay("QT_QPA_PLATFORM", "xcb");
    const ScopedVariable noServer("DISPLAY", "");
    // An option followed by another option has no value, as in the second case, and an empty value
    // counts as missing. In the third, /tmp is a proper value, so the complaint is about the later
    // option.
    for (const auto& [arguments, complaint] : std::vector<std::pair<QStringList, QString>>{
             {{"--snapshot"}, "Zu „--snapshot“ fehlt der Wert ORDNER."},
             {{"--snapshot", "--snapshot-seiten", "leer"}, "Zu „--snapshot“ fehlt der Wert ORDNER."},
             {{"-platform", "offscreen", "--snapshot", "/tmp", "--snapshot-seiten"},
              "Zu „--snapshot-seiten“ fehlt der Wert LISTE."},
             {{"--snapshot-seiten", ""}, "Zu „--snapshot-seiten“ fehlt der Wert LISTE."}}) {
        const Outcome refused = run(arguments);
        EXPECT_EQ(refused.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(refused.complaints, "velisto: " + complaint + " Was er sein kann, zeigt velisto --help.\n");
    }

    const TestFolder folder;
    // The counterpart to the refusals above: with both values given, the same options are accepted
    // and a picture is written.
    const Outcome snapshot = run({"-platform", "offscreen", "--snapshot", folder.path(), "--snapshot-seiten", "leer"});
    EXPECT_EQ(snapshot.exitCode, 0) << snapshot.complaints;
    EXPECT_TRUE(QFile::exists(folder / "leer-hell.png"));
}

} // namespace
} // namespace velisto
