#include "core/Segment.h"

#include "base/Json.h"

#include <QLocale>

#include <algorithm>

namespace velisto {

namespace {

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

} // namespace

QString Segment::id() const
{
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

Result<void> Segment::checkLength(const Script& sections)
{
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
    const Result<QJsonValue> json = readJson(path);
    if (!json)
        return fail(json.error());
    const std::optional<Script> sections = listFromJson<Segment>(*json);
    if (!sections)
        return fail(LoadError::format());
    if (sections->isEmpty())
        return fail(LoadError::empty());
    if (Result<void> fits = checkLength(*sections); !fits)
        return fail(fits.error());
    for (const Segment& section : *sections) {
        if (section.ende <= section.start)
            return fail(LoadError::times(section.szene));
    }
    return sorted(*sections);
}

Script Segment::sorted(Script sections)
{
    std::ranges::stable_sort(sections, {}, &Segment::start);
    return sections;
}

} // namespace velisto
