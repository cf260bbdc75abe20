#include "core/FormatTime.h"

#include "base/Numbers.h"

namespace velisto {

QString formatTime(double seconds, bool tenths)
{
    constexpr double longestShown = 99'999 * 60 + 59.9;
    seconds = clamped(seconds, 0, longestShown);
    if (!tenths) {
        const int whole = saturated<int>(seconds);
        return QString::asprintf("%d:%02d", whole / 60, whole % 60);
    }
    // Rounding comes first, so that 59.96 s carries into the minutes.
    const int allTenths = rounded<int>(seconds * 10);
    return QString::asprintf("%d:%04.1f", allTenths / 600, allTenths % 600 / 10.0);
}

} // namespace velisto
