#pragma once

#include "base/Result.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace velisto {

struct Segment;

/// The sections of a script, in the order of their starts. They may overlap and leave gaps.
using Script = QList<Segment>;

/// One timed section of the script. Times are film seconds.
struct Segment {
    QString szene;
    double start = 0;
    double ende = 0;
    QString text;
    QStringList hinweise;

    bool operator==(const Segment&) const = default;

    /// Name and start, as in "Intro-1.0". Nothing keeps two sections from sharing it.
    QString id() const;

    // The script file (Segment.cpp)

    struct LoadError {
        static Error times(const QString& szene);
        static Error format();
        static Error empty();
        static Error tooLong(qsizetype characters);
        static Error tooMany(qsizetype sections);
    };

    /// Characters of a whole script, far more than a feature film can carry. Laying out more would hold the window
    /// for over a second.
    static constexpr qsizetype longestScript = 200'000;

    /// Sections of a whole script, one every second of a feature film. Each costs the stage a little at every resize,
    /// even an empty one.
    static constexpr qsizetype mostSections = 10'000;

    /// Fails when names, texts and notes together exceed `longestScript`, or there are more than `mostSections`.
    static Result<void> checkLength(const Script& sections);

    QJsonObject toJson() const;
    static std::optional<Segment> fromJson(const QJsonValue& value);

    /// At least one section, each ending after its start, not too long, sorted.
    static Result<Script> load(const QString& path);

    /// By start; sections with the same start keep their order.
    static Script sorted(Script sections);

    // Timing and plain text (SegmentTiming.cpp). New times are whole tenths of a second.

    static constexpr double calmPace = 15; ///< Characters per second.

    static double speakingTime(const QString& text, double cps = calmPace);

    /// One after the other, each as long as its text takes to speak.
    static Script retimed(Script sections, double cps = calmPace, double lead = 1, double gap = 1);

    /// Scaled so that the last section ends `tail` seconds before the film.
    static Script fitted(Script sections, double filmLength, double tail = 0.5);

    /// Empty lines separate sections, and a line that begins with "#" names the next one.
    static Script fromPlainText(const QString& text, double cps = calmPace);
    static QString plainText(const Script& sections);

    /// These two keep the section's end after its start and leave all other sections alone.
    static Script settingStart(Script sections, qsizetype index, double time);
    static Script settingEnd(Script sections, qsizetype index, double time);
};

} // namespace velisto
