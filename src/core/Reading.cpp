#include "core/Reading.h"

#include "base/Numbers.h"

#include <algorithm>

namespace velisto::Reading {

namespace {

constexpr double currentBefore = 0.6;
constexpr double currentAfter = 0.4;
constexpr double shortestSpan = 0.1;
/// Puts the middle of a line of text on the reading line, rather than its top. A share of the font size.
constexpr double intoTheLine = 0.6;

double shareOf(double from, double to, double time)
{
    return clamped((time - from) / std::max(to - from, shortestSpan), 0, 1);
}

bool contains(const Script& script, qsizetype index)
{
    return index >= 0 && index < script.size();
}

} // namespace

qsizetype currentIndex(const Script& script, double time)
{
    if (script.isEmpty())
        return 0;
    const auto open = std::ranges::find_if(script, [time](const Segment& section) { return section.ende > time; });
    return std::min(open - script.begin(), script.size() - 1);
}

SegState state(const Script& script, qsizetype index, double time)
{
    if (!contains(script, index))
        return SegState::upcoming;
    if (index == currentIndex(script, time))
        return SegState::current;
    if (time >= script[index].ende + currentAfter)
        return SegState::done;
    return time >= script[index].start - currentBefore ? SegState::current : SegState::upcoming;
}

double progress(const Script& script, qsizetype index, double time)
{
    return contains(script, index) ? shareOf(script[index].start, script[index].ende, time) : 0;
}

std::optional<double> trackPosition(const Script& script, const SegFrames& frames, double time, double fontSize)
{
    const qsizetype index = currentIndex(script, time);
    if (!contains(script, index) || !frames.contains(index))
        return std::nullopt;
    const QRectF text = frames[index].text;
    if (time >= script[index].start)
        return text.top() + text.height() * progress(script, index, time) + intoTheLine * fontSize;

    // While the gap passes, the track moves from the end of the section before to the top of this text.
    const double gapStart = index > 0 ? script[index - 1].ende : 0;
    const double from = frames.contains(index - 1) ? frames[index - 1].seg.bottom() : text.top();
    return from + (text.top() - from) * shareOf(gapStart, script[index].start, time);
}

} // namespace velisto::Reading
