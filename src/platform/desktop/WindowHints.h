#pragma once

class QWindow;

namespace velisto {

/// Under Wayland, Qt 6.4 can neither keep a window above the others nor make it translucent, and says so on every try.
bool windowsCanFloat();
bool windowsCanBeTranslucent();
/// Under Wayland a program can neither move its windows nor learn where they are, and Qt knows nothing of the desktop's
/// panels: a window stays where the desktop put it when it appeared.
bool windowsCanBeMoved();

/// A floating window stays above other programs' windows and shows on every desktop. Wayland leaves both to the user.
/// It does nothing for a window that is not shown yet: Qt would make that one anew, without its hints.
void setFloating(QWindow& window, bool floating);

} // namespace velisto
