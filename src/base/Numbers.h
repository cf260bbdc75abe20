#pragma once

#include <cmath>
#include <concepts>
#include <limits>

#include <QtGlobal>

namespace velisto {

/// Cuts off the fraction. What does not fit becomes the nearest limit, and not-a-number becomes 0.
/// Every conversion of a number that came from a file goes through here: a plain cast is undefined for those.
template <std::integral Integer>
constexpr Integer saturated(double value)
{
    using Limits = std::numeric_limits<Integer>;
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    if (value <= static_cast<double>(Limits::min()))
        return Limits::min();
    return std::isnan(value) ? 0 : static_cast<Integer>(value);
}

/// Like `saturated`, to the nearest integer with halves away from zero.
template <std::integral Integer>
Integer rounded(double value)
{
    return saturated<Integer>(std::round(value));
}

/// How many parts of `part` it takes to reach `whole`, the last one maybe not full. Both are positive.
constexpr qint64 partsToReach(qint64 whole, qint64 part)
{
    return whole / part + (whole % part != 0 ? 1 : 0);
}

inline double roundedToTenths(double value)
{
    return std::round(value * 10) / 10;
}

/// Like `std::clamp`, but not-a-number becomes `low`, and so does everything when the range is empty.
constexpr double clamped(double value, double low, double high)
{
    if (value > high)
        value = high;
    return value > low ? value : low;
}

} // namespace velisto
