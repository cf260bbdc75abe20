#include "support/Sandbox.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const velisto::Sandbox sandbox;
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
