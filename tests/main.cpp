#include "support/Sandbox.h"
#include "widgets/Theme.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const velisto::Sandbox sandbox;
    const QApplication application(argc, argv);
    velisto::installTheme();
    return RUN_ALL_TESTS();
}
