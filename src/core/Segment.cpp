/*
 * Reads a script from its JSON file, checks it and converts sections to and from JSON. Loading
 * runs from the cheapest check to the dearest: the elements are counted in the raw bytes, then
 * parsed, then measured, then checked for their times, and sorted last. The first check that fails
 * decides which message the caller gets.
 */
#include "core/Segment.h"

#include "base/Files.h"
#include "base/Json.h"

#include <QLocale>

#include <algorithm>

namespace velisto {

namespace {

// Notes never make a section fail: a value that is no array, or a single element that is no
// string, gives an empty list.
QStringList notesFromJson(const QJsonValue& value)
{
    QStringList notes;
    for (const QJsonValue note : value.toArray()) {
        if (!note.isString())
            return {};
        notes.append(note.toString());
    }
    return notes;
}

/// The elements of the array that `json` holds, counted without reading them: a file of a million empty sections
/// would unfold into a gigabyte of values before a check of the sections could turn it away. Anything else gives 0,
/// and the reader then says what is wrong with it.
qsizetype elementsIn(QByteArrayView json)
{
    const QByteArrayView trimmed = json.trimmed();
    // An empty array has to be caught here, since the count below is commas plus one.
    if (!trimmed.startsWith('[') || trimmed.sliced(1).trimmed().startsWith(']'))
        return 0;
    qsizetype commas = 0;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    // Only commas directly inside the outer array separate its elements. [{"a":[1,2]},{}] has one
    // at depth 1 and one at depth 3, so the result is 2. Strings are skipped, because they may
    // hold commas and brackets.
    for (const char c : trimmed) {
        if (inString) {
            // Uses the flag left by the previous character, so it must run before the flag is
            // updated; this way \" does not end the string.
            inString = escaped || c != '"';
            escaped = !escaped && c == '\\';
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (depth == 1 && c == ',') {
            ++commas;
        }
    }
    return commas + 1;
}

} // namespace

QString Segment::id() const
{
    // The shortest form drops a zero fraction, so 1 gives "1" and gets ".0" added, while 2.5 stays
    // as it is.
    const QString number = QString::number(start, 'f', QLocale::FloatingPointShortest);
    return szene + '-' + number + (number.contains('.') ? "" : ".0");
}

Error Segment::LoadError::times(const QString& szene)
{
    return {"Im Abschnitt „" + szene + "“ liegt das Ende nicht nach dem Anfang."};
}

Error Segment::LoadError::format()
{
    return {"Die Datei ist kein Sprechertext im erwarteten Format (Liste mit szene, start, ende, text)."};
}

Error Segment::LoadError::empty()
{
    return {"Die Datei enthält keine Abschnitte."};
}

Error Segment::LoadError::tooLong(qsizetype characters)
{
    const QLocale german(QLocale::German);
    return {"Der Sprechertext ist zu lang: " + german.toString(characters) + " Zeichen, möglich sind höchstens "
            + german.toString(longestScript) + "."};
}

Error Segment::LoadError::tooMany(qsizetype sections)
{
    const QLocale german(QLocale::German);
    return {"Der Sprechertext hat zu viele Abschnitte: " + german.toString(sections)
            + " Abschnitte, möglich sind höchstens " + german.toString(mostSections) + "."};
}

// Counts UTF-16 units, as QString does. Exactly `longestScript` characters or `mostSections`
// sections still pass.
Result<void> Segment::checkLength(const Script& sections)
{
    if (sections.size() > mostSections)
        return fail(LoadError::tooMany(sections.size()));
    qsizetype characters = 0;
    for (const Segment& section : sections) {
        characters += section.szene.size() + section.text.size();
        for (const QString& note : section.hinweise)
            characters += note.size();
    }
    if (characters > longestScript)
        return fail(LoadError::tooLong(characters));
    return {};
}

QJsonObject Segment::toJson() const
{
    return {{"szene", szene},
            {"start", start},
            {"ende", ende},
            {"text", text},
            {"hinweise", QJsonArray::fromStringList(hinweise)}};
}

// Start, end and text are required with their types. A missing name becomes an empty string.
std::optional<Segment> Segment::fromJson(const QJsonValue& value)
{
    if (!value["start"].isDouble() || !value["ende"].isDouble() || !value["text"].isString())
        return std::nullopt;
    return Segment{.szene = value["szene"].toString(),
                   .start = value["start"].toDouble(),
                   .ende = value["ende"].toDouble(),
                   .text = value["text"].toString(),
                   .hinweise = notesFromJson(value["hinweise"])};
}

Result<Script> Segment::load(const QString& path)
{
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return fail(bytes.error());
    // Must stay ahead of parseJson(), or the values would already be in memory when the count is
    // refused.
    if (const qsizetype count = elementsIn(*bytes); count > mostSections)
        return fail(LoadError::tooMany(count));
    const std::optional<Script> sections = listFromJson<Segment>(parseJson(*bytes));
    if (!sections)
        return fail(LoadError::format());
    if (sections->isEmpty())
        return fail(LoadError::empty());
    if (Result<void> fits = checkLength(*sections); !fits)
        return fail(fits.error());
    for (const Segment& section : *sections) {
        // Equal times fail too, so a section from 3 to 3 is refused. The error names the first
        // such section in the order of the file.
        if (section.ende <= section.start)
            return fail(LoadError::times(section.szene));
    }
    return sorted(*sections);
}

Script Segment::sorted(Script sections)
{
    // A plain sort could swap sections that start together.
    std::ranges::stable_sort(sections, {}, &Segment::start);
    return sections;
}

} // namespace velisto
