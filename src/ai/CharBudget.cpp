/*
 * Turns speaking time into a number of characters and rates texts against it. All lengths go
 * through `count`, so pace, budget and rating agree on what a character is.
 */
#include "ai/CharBudget.h"

#include "base/Numbers.h"
#include "base/Text.h"

#include <algorithm>

namespace velisto::CharBudget {

namespace {

constexpr int smallestBudget = 10;
constexpr double tolerance = 1.15;

constexpr double shortestMeasuredTake = 0.5;
constexpr double shortestMeasurement = 10;
constexpr double slowestCPS = 8;
constexpr double fastestCPS = 22;

} // namespace

qsizetype count(const QString& text)
{
    return characterCount(text.simplified());
}

int forWindow(double start, double ende, double cps)
{
    // The floor also covers empty and negative windows: 5 seconds at 16 give 80, but half a second
    // gives 10, not 8.
    return std::max(smallestBudget, saturated<int>((ende - start) * cps));
}

std::optional<double> measuredCPS(const QList<FreeTake>& takes)
{
    double seconds = 0;
    qsizetype characters = 0;
    for (const FreeTake& take : takes) {
        const qsizetype length = count(take.text);
        if (take.ende - take.start > shortestMeasuredTake && length > 0) {
            seconds += take.ende - take.start;
            characters += length;
        }
    }
    // This also keeps the division below from a zero.
    if (seconds < shortestMeasurement)
        return std::nullopt;
    // 300 characters in 12 seconds would be 25, and become 22.
    return clamped(static_cast<double>(characters) / seconds, slowestCPS, fastestCPS);
}

LengthLight light(const QString& text, int budget)
{
    const qsizetype length = count(text);
    if (length <= budget)
        return LengthLight::ok;
    return static_cast<double>(length) <= budget * tolerance ? LengthLight::caution : LengthLight::tooLong;
}

} // namespace velisto::CharBudget
