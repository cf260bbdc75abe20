#pragma once

#include "platform/desktop/Panels.h"

class QWidget;

namespace velisto {

/// Shows the alert modally over `parent` and tells whether its first button was chosen. Actions and views ask through
/// `Panels::confirm`.
bool runAlert(const Alert& alert, QWidget* parent);

} // namespace velisto
