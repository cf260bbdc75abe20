#include "support/Sandbox.h"
#include "widgets/Theme.h"

#include <QApplication>

#include <gmock/gmock.h>

/// GIO never frees a few bytes of each keyring item that libsecret has seen.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libglib-2.0.so";
}

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const velisto::Sandbox sandbox;
    const QApplication application(argc, argv);
    velisto::installTheme();
    return RUN_ALL_TESTS();
}
