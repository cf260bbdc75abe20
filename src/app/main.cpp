/*
 * Checks the command line in two stages around the construction of `QApplication`, then sets up
 * the program and runs it. Help and missing values are dealt with first, from the raw arguments,
 * so that they work without a display. Unknown arguments can be told only afterwards, when Qt has
 * removed its own options from the list.
 */
#include "app/CommandLine.h"
#include "app/VelistoApp.h"
#include "core/Snapshot.h"
#include "widgets/ControlKeys.h"
#include "widgets/Theme.h"

#include <QApplication>

#include <cstdio>

namespace {

// The customary exit status for wrong usage, distinct from a general failure with 1.
constexpr int wrongUsage = 2;

int complain(const QString& complaint)
{
    std::fputs(("velisto: " + complaint + "\n").toUtf8().constData(), stderr);
    return wrongUsage;
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    // The program's name stays at index 0, as in `QApplication::arguments()`, because the scans
    // start at 1.
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    if (velisto::CommandLine::asksForHelp(argumentsOf(argc, argv))) {
        std::fputs(velisto::CommandLine::help().toUtf8().constData(), stdout);
        return 0;
    }
    if (const QString option = velisto::CommandLine::optionWithoutValue(argumentsOf(argc, argv)); !option.isEmpty())
        return complain("Zu „" + option + "“ fehlt der Wert " + velisto::CommandLine::valueName(option)
                        + ". Was er sein kann, zeigt velisto --help.");
    QApplication::setApplicationName("velisto");
    QApplication::setDesktopFileName("velisto");
    const QApplication application(argc, argv);
    if (const QString unknown = velisto::CommandLine::unknownArgument(QApplication::arguments()); !unknown.isEmpty())
        return complain("Unbekannte Option „" + unknown + "“. Welche es gibt, zeigt velisto --help.");
    QApplication::setWindowIcon(QIcon(":/velisto.svg"));
    // Has to come before `VelistoApp` is constructed, which already asks for the snapshot folder.
    velisto::Snapshot::configure(QApplication::arguments());
    velisto::installTheme();
    velisto::keepKeysForControlsInUse();
    return velisto::VelistoApp().run();
}
