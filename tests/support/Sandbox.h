#pragma once

#include <QTemporaryDir>

namespace velisto {

/// Cuts this process and its children off from the user's desktop: the home folder and the XDG folders are empty
/// temporary ones, Qt draws off screen, and there is no display, bus or sound server until a test starts its own.
/// File permissions bind even root. Made before the application object.
class Sandbox {
public:
    Sandbox();

private:
    QTemporaryDir m_home{"/tmp/velisto-XXXXXX"}; // Short, because sockets live below it.
};

} // namespace velisto
