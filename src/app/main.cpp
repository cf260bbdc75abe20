#include "app/VelistoApp.h"
#include "core/Snapshot.h"
#include "widgets/ControlKeys.h"
#include "widgets/Theme.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication::setApplicationName("velisto");
    QApplication::setDesktopFileName("velisto");
    const QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(":/velisto.svg"));
    velisto::Snapshot::configure(QApplication::arguments());
    velisto::installTheme();
    velisto::keepKeysForControlsInUse();
    return velisto::VelistoApp().run();
}
