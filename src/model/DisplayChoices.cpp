#include "model/DisplayChoices.h"

#include "base/Numbers.h"

#include <algorithm>

namespace velisto::DisplayChoices {

double nearestOpacity(double opacity)
{
    // In millionths, so that a tie is one although tenths are not exact.
    return std::ranges::min(opacities, {},
                            [opacity](double entry) { return std::round(std::abs(entry - opacity) * 1e6); });
}

QString percent(double share)
{
    return QString::number(rounded<int>(share * 100)) + " %";
}

} // namespace velisto::DisplayChoices
