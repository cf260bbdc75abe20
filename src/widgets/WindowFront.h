#pragma once

class QWidget;

namespace velisto::WindowFront {

/// The window whose object name is "prompter", else the first visible one that stands on its own. May be null.
QWidget* prompterWindow();

/// The window that has the keyboard, over which a question stands; else the prompter window.
QWidget* askingWindow();

/// Raises that window and gives it the keyboard.
void bringPrompterFront();

} // namespace velisto::WindowFront
