/*
 * Gives sections new times and converts scripts to and from plain text. Text becomes sections
 * without times first, and retimed() then lays them out by their length. The functions work on a
 * copy of the list and return it, and those that change times keep the order of the sections as it
 * was given.
 */
#include "core/Segment.h"

#include "base/Numbers.h"
#include "base/Text.h"

#include <algorithm>

namespace velisto {

namespace {

// Seconds that retimed() grants even to a very short or empty text.
constexpr double shortestSpokenSection = 2;
constexpr double shortestSection = 0.1;

} // namespace

// Runs of white space count as one character. 30 characters at a pace of 15 take 2 seconds; the
// pace must be above zero.
double Segment::speakingTime(const QString& text, double cps)
{
    return static_cast<double>(characterCount(text.simplified())) / cps;
}

Script Segment::retimed(Script sections, double cps, double lead, double gap)
{
    double time = lead;
    for (Segment& section : sections) {
        section.start = roundedToTenths(time);
        // With the defaults, a text of 60 characters runs from 1 to 5 and the next, of 10
        // characters, from 6 to 8, because of the minimum.
        section.ende = roundedToTenths(time + std::max(speakingTime(section.text, cps), shortestSpokenSection));
        // Continues from the rounded end, so that rounding does not add up and the gap stays
        // exact.
        time = section.ende + gap;
    }
    return sections;
}

Script Segment::fitted(Script sections, double filmLength, double tail)
{
    // Written as a negation so that a film length that is not a number also leaves the script
    // unchanged.
    if (!(filmLength > 1 + tail) || sections.isEmpty())
        return sections;
    // Sections may overlap, so the one that starts last need not be the one that ends last.
    const double lastEnd = std::ranges::max_element(sections, {}, &Segment::ende)->ende;
    if (!(lastEnd > 0))
        return sections;
    // A film of 100.5 seconds with a tail of 0.5 and a last end of 50 gives 2, so a section from
    // 10 to 20 moves to 20 to 40.
    const double scale = (filmLength - tail) / lastEnd;
    for (Segment& section : sections) {
        section.start = roundedToTenths(scale * section.start);
        section.ende = roundedToTenths(scale * section.ende);
        // Strong shrinking can round both times to the same tenth.
        if (section.ende <= section.start)
            section.ende = section.start + shortestSection;
    }
    return sections;
}

Script Segment::fromPlainText(const QString& text, double cps)
{
    Script sections;
    QStringList lines;
    std::optional<QString> name; // Waits for its text, also across empty lines.
    const auto flush = [&] {
        if (lines.isEmpty())
            return;
        // The number counts named sections too: an unnamed one after "Intro" is "Abschnitt 2".
        sections.append(
            {.szene = name.value_or("Abschnitt " + QString::number(sections.size() + 1)), .text = lines.join(' ')});
        lines.clear();
        name.reset();
    };

    for (const QString& rawLine : QString(text).replace("\r\n", "\n").split('\n')) {
        const QString line = trimmedBlanks(rawLine);
        if (line.isEmpty()) {
            flush();
        } else if (line.startsWith('#')) {
            // Text collected so far belongs to the previous name, so it is stored before the name
            // changes. Of two names in a row, the later one wins.
            flush();
            const auto afterMarks = std::ranges::find_if(line, [](QChar c) { return c != u'#'; });
            name = trimmedBlanks(line.sliced(afterMarks - line.begin()));
        } else {
            lines.append(line);
        }
    }
    // The last section may have no empty line after it.
    flush();
    return retimed(sections, cps);
}

// Times and notes are not written, so reading the result back gives new times.
QString Segment::plainText(const Script& sections)
{
    QStringList blocks;
    for (const Segment& section : sections)
        blocks.append("# " + section.szene + '\n' + section.text);
    return blocks.join("\n\n") + '\n';
}

Script Segment::settingStart(Script sections, qsizetype index, double time)
{
    if (index < 0 || index >= sections.size())
        return sections;
    Segment& section = sections[index];
    section.start = roundedToTenths(std::max(0.0, time));
    // Moving the start of a section from 3 to 5 to 7 makes it 7 to 8.
    if (section.start >= section.ende)
        section.ende = section.start + 1;
    return sections;
}

Script Segment::settingEnd(Script sections, qsizetype index, double time)
{
    if (index < 0 || index >= sections.size())
        return sections;
    Segment& section = sections[index];
    // For a section that starts at 3, an end at 1 becomes 3.1.
    section.ende = std::max(section.start + shortestSection, roundedToTenths(time));
    return sections;
}

} // namespace velisto
