#pragma once

namespace velisto {

/// While a control that moves with the arrow keys has the keyboard focus (a slider, a list, a text field), those keys
/// and Page Up, Page Down, Home and End are its own: an application shortcut on one of them, such as the transport's
/// ← and →, acts only while no such control has the focus. Keys held with Ctrl or Alt stay shortcuts. Once, after the
/// application has been made.
void keepArrowKeysForFocusedControls();

} // namespace velisto
