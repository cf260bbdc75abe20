#pragma once

#include "platform/desktop/HotKeys.h"

class QWidget;

namespace velisto {

class PrompterModel;

/// What the speaker can do with Ctrl+Alt while another program is in front.
QList<HotKey> prompterHotKeys(PrompterModel& model);

/// The same keys as shortcuts of the program's own windows, for a desktop that holds none for it.
void actWhileInFront(QWidget& window, const QList<HotKey>& keys);

} // namespace velisto
