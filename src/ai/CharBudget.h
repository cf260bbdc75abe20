#pragma once

#include "recording/TakeBook.h"

#include <optional>

namespace velisto {

enum class LengthLight {
    ok,      ///< The text fits its budget.
    caution, ///< It is at most 15 % over.
    tooLong,
};

/// Measures texts, in characters, against the time there is to speak them.
namespace CharBudget {

/// Characters per second of a speaker whose takes say too little.
constexpr double assumedCPS = 16;

/// The length with every run of white space as one blank, and none at the ends.
qsizetype count(const QString& text);

/// How many characters fit between two film times; at least 10.
int forWindow(double start, double ende, double cps);

/// The speaker's own pace, kept within what people do. Nothing from less than ten seconds of speech.
std::optional<double> measuredCPS(const QList<FreeTake>& takes);

LengthLight light(const QString& text, int budget);

} // namespace CharBudget

} // namespace velisto
