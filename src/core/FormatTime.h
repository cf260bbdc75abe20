#pragma once

#include <QString>

namespace velisto {

/// A film time as it is shown everywhere: "1:05", or "1:05.3" with tenths. Negative and undefined times show as zero.
QString formatTime(double seconds, bool tenths = false);

} // namespace velisto
