#pragma once

#include "obs/OBSClient.h"

namespace velisto {

/// The state of the connection in one line, as the timeline and the settings show it.
QString statusText(const OBSClient::State& state);

} // namespace velisto
