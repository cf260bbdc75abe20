#pragma once

class QWindow;

namespace velisto {

/// A floating window stays above other programs' windows and shows on every desktop. Wayland leaves both to the user.
/// It does nothing for a window that is not shown yet: Qt would make that one anew, without its hints.
void setFloating(QWindow& window, bool floating);

} // namespace velisto
