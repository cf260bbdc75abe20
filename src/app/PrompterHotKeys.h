#pragma once

#include "platform/desktop/HotKeys.h"

namespace velisto {

class PrompterModel;

/// What the speaker can do with Ctrl+Alt while another program is in front.
QList<HotKey> prompterHotKeys(PrompterModel& model);

} // namespace velisto
