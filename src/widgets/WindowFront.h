#pragma once

class QWidget;

namespace velisto::WindowFront {

/// The window whose object name is "prompter", else the first visible one that stands on its own. May be null.
QWidget* prompterWindow();

/// Raises that window and gives it the keyboard.
void bringPrompterFront();

/// Raises `window`, or without one the prompter window, and gives it the keyboard.
void bringFront(QWidget* window);

/// After a question: raises the window of `control`, the one that had the keyboard when it was asked, and gives the
/// keyboard back to it; without one, the prompter window. A control that is disabled while the work that it asked for
/// runs gets the keyboard when it is enabled again, unless the user has moved on.
void giveKeyboardBack(QWidget* control);

} // namespace velisto::WindowFront
