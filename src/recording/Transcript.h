#pragma once

#include <QJsonObject>
#include <QList>

#include <optional>

namespace velisto {

/// One recognised word, possibly with punctuation attached. Its times are film seconds in a take, and seconds from
/// the start of the file in a `Transcript`.
struct TimedWord {
    QString text;
    double start = 0;
    double ende = 0;

    bool operator==(const TimedWord&) const = default;

    /// A word belongs where its midpoint lies; `to` itself is outside.
    bool belongsTo(double from, double to) const
    {
        const double midpoint = (start + ende) * 0.5;
        return from <= midpoint && midpoint < to;
    }

    QJsonObject toJson() const;
    static std::optional<TimedWord> fromJson(const QJsonValue& value);
};

/// What was recognised in one audio file.
struct Transcript {
    QString text;
    QList<TimedWord> words;

    bool operator==(const Transcript&) const = default;
};

} // namespace velisto
