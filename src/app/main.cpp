#include "app/CommandLine.h"
#include "app/VelistoApp.h"
#include "core/Snapshot.h"
#include "widgets/ControlKeys.h"
#include "widgets/Theme.h"

#include <QApplication>

#include <cstdio>

namespace {

constexpr int wrongUsage = 2;

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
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
    QApplication::setApplicationName("velisto");
    QApplication::setDesktopFileName("velisto");
    const QApplication application(argc, argv);
    if (const QString unknown = velisto::CommandLine::unknownArgument(QApplication::arguments()); !unknown.isEmpty()) {
        const QString complaint =
            "velisto: Unbekannte Option „" + unknown + "“. Welche es gibt, zeigt velisto --help.\n";
        std::fputs(complaint.toUtf8().constData(), stderr);
        return wrongUsage;
    }
    QApplication::setWindowIcon(QIcon(":/velisto.svg"));
    velisto::Snapshot::configure(QApplication::arguments());
    velisto::installTheme();
    velisto::keepKeysForControlsInUse();
    return velisto::VelistoApp().run();
}
