#pragma once

class QTextEdit;

namespace velisto {

/// Describes the menu items without a submenu to a screen reader. A checkable one says so, ticked or not: since Qt's
/// bridge to the desktop passes on no checkable state, it reads as a check box. Before the menus are filled.
void describeCheckableMenuItems();

/// Makes a text that only shows read-only for good, also for a screen reader: it is offered for reading only, so that
/// a write into it fails instead of changing nothing and reporting success.
void makeReadOnly(QTextEdit& text);

} // namespace velisto
