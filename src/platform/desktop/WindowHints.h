#pragma once

class QWindow;

namespace velisto {

/// A floating window stays above other programs' windows and shows on every desktop. Wayland leaves both to the user.
void setFloating(QWindow& window, bool floating);

} // namespace velisto
