#pragma once

class QWidget;

namespace velisto {

/// Keys go first to the control in use. Space and Return press the button, switch or drop-down that has the keyboard
/// focus, before any shortcut on them such as the transport's Space. While a control that moves with the arrow keys has
/// the keyboard focus (a slider, a list, a text field), those keys and Page Up, Page Down, Home and End are its own: an
/// application shortcut on one of them, such as the transport's ← and →, acts only while no such control has the focus.
/// Keys held with Ctrl or Alt stay shortcuts. And while a list or a menu is open, every key is its own: no shortcut
/// acts. Every menu gets mnemonics as it opens. Once, after the application has been made.
void keepKeysForControlsInUse();

/// What Escape does in a window or sheet before it closes: a text field of `window` that is being edited stops being
/// edited, and the answer is true. Without one it is false, and the window may close.
bool endEditing(QWidget& window);

} // namespace velisto
