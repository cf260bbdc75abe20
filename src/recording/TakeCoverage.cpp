/*
 * Measures in windows of a tenth of a second how much of a section was recorded. windowsBetween
 * turns times into whole windows, and recordedShare counts those that the record or, without one,
 * the sound marks as recorded.
 */
#include "recording/TakeCoverage.h"

#include "base/Numbers.h"

#include <algorithm>
#include <cmath>

namespace velisto::TakeFile {

bool holdsSound(std::span<const float> samples)
{
    return std::ranges::any_of(samples, [](float sample) { return sample != 0; });
}

// At least 1, since recordedShare divides by it.
qint64 windowFrames(double rate)
{
    return std::max<qint64>(rounded<qint64>(window * rate), 1);
}

SampleSpan windowsBetween(double from, double to, qint64 frames)
{
    // Dividing, not multiplying by ten: 0.3 s lies in the window that begins at 0.2 s.
    const double first = std::max(std::floor(from / window), 0.0);
    const double end = std::ceil(to / window);
    // Written as a negation so that a time that is not a number also gives an empty span. With
    // 4800 frames, 0.25 to 0.5 gives windows 2 to 5, samples 9600 to 24000.
    if (!(first < end))
        return {};
    const auto position = [frames](double index) { return saturated<qint64>(index * static_cast<double>(frames)); };
    return {position(first), position(end)};
}

double recordedShare(const std::optional<QList<SampleSpan>>& record, qint64 frames, SampleSpan section,
                     qint64 windowFrames, const SoundIn& soundIn)
{
    section.from = std::max<qint64>(section.from, 0);
    if (section.from >= section.to || windowFrames < 1)
        return 0;
    const qint64 first = section.from / windowFrames;
    const qint64 end = partsToReach(section.to, windowFrames);
    const SampleSpan inTake{section.from, std::min(section.to, frames)};
    // Without a record, each window is asked for its sound below.
    if (inTake.from >= inTake.to || (record && !soundIn(inTake)))
        return 0;

    qint64 recorded = 0;
    auto span = record ? record->begin() : QList<SampleSpan>::const_iterator();
    for (qint64 index = first; index * windowFrames < inTake.to; ++index) {
        const SampleSpan part{std::max(index * windowFrames, inTake.from),
                              std::min((index + 1) * windowFrames, inTake.to)};
        if (!record) {
            recorded += soundIn(part) ? 1 : 0;
            continue;
        }
        // The iterator only moves forward, so the record has to be in order. A span that reaches
        // into several windows stays current and counts in each.
        while (span != record->end() && span->to <= part.from)
            ++span;
        recorded += span != record->end() && span->from < part.to ? 1 : 0;
    }
    // Windows past the take's end still count in the divisor: 5 recorded of 10 give 0.5.
    return static_cast<double>(recorded) / static_cast<double>(end - first);
}

} // namespace velisto::TakeFile
