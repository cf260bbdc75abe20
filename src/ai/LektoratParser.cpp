/*
 * Turns the free text of a model's answer into proposals keyed by section id. parse() drops
 * reasoning and code fences, extractJSON() finds the first stretch that parses, candidatesIn()
 * brings differing layouts into one list, and each entry is then matched to an expected id by name
 * or else by position. Nothing is kept between calls.
 */
#include "ai/LektoratParser.h"

#include "base/Json.h"
#include "base/Text.h"

namespace velisto::LektoratParser {

namespace {

constexpr qsizetype quotedCharacters = 80;

/// The search for JSON is quadratic on a flood of brackets. No real answer comes near this many steps.
constexpr qsizetype searchLimit = 20'000'000;

bool opensBracket(QChar c)
{
    return c == u'{' || c == u'[';
}

/// From the opening bracket at the start of `text` to the one that closes it, or to the end when none does.
QStringView bracketed(QStringView text)
{
    qsizetype depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Brackets within a string do not count: in {"a":"}"} the stretch runs to the second
        // brace. A backslash skips the character after it, so an escaped quote does not end the
        // string.
        if (c == u'"')
            inString = !inString;
        else if (inString)
            i += c == u'\\' ? 1 : 0;
        else if (opensBracket(c))
            ++depth;
        else if ((c == u'}' || c == u']') && --depth == 0)
            return text.first(i + 1);
    }
    return text;
}

QString withoutReasoning(QStringView text)
{
    const QString opening = "<think>";
    const QString closing = "</think>";
    QString kept;
    while (true) {
        const qsizetype from = text.indexOf(opening);
        // The search starts at the opening tag, so a stray closing tag before it is ignored. An
        // opening tag that is never closed stays, with all that follows it.
        const qsizetype to = from < 0 ? -1 : text.indexOf(closing, from);
        if (to < 0)
            return kept.append(text);
        kept.append(text.first(from));
        text = text.sliced(to + closing.size());
    }
}

/// The value of the first of `keys` that is present, whatever its type.
QJsonValue firstOf(const QJsonValue& object, std::initializer_list<const char*> keys)
{
    // Presence decides, not content: a key that holds null or an empty string still wins over the
    // later ones.
    for (const QString key : keys) {
        if (!object[key].isUndefined())
            return object[key];
    }
    return QJsonValue::Undefined;
}

/// For an answer that is keyed by the sections' ids.
QJsonArray keyedCandidates(const QJsonObject& answer, const QStringList& expected)
{
    QJsonArray candidates;
    for (const QString& id : expected) {
        if (!answer.contains(id))
            continue;
        // Turns {"s1": "New"} into the entry {"text": "New", "szene": "s1"}, the shape that
        // entries of a list have. A value that is neither string nor object becomes an entry
        // without text, which parse() skips.
        QJsonObject candidate = answer[id].isString() ? QJsonObject{{"text", answer[id]}} : answer[id].toObject();
        if (!candidate.contains("szene"))
            candidate.insert("szene", id);
        candidates.append(candidate);
    }
    return candidates;
}

QJsonArray candidatesIn(const QJsonValue& answer, const QStringList& expected)
{
    if (answer.isArray())
        return answer.toArray();
    const QJsonValue list = firstOf(answer, {"abschnitte", "sections", "items"});
    return list.isArray() ? list.toArray() : keyedCandidates(answer.toObject(), expected);
}

} // namespace

Error Failure::unparseable(const QString& answer)
{
    return {"Die Antwort der KI war kein brauchbares JSON (" + firstCharacters(answer, quotedCharacters) + ")."};
}

QJsonValue extractJSON(const QString& text)
{
    qsizetype steps = 0;
    // After a failure the search goes on at the next bracket inside the stretch, not behind it: in
    // [see {"a":1}] the outer pair fails and the inner object is found.
    for (qsizetype start = 0; start < text.size() && steps < searchLimit; ++start) {
        if (!opensBracket(text[start]))
            continue;
        const QStringView stretch = bracketed(QStringView(text).sliced(start));
        if (QJsonValue value = parseJson(stretch.toUtf8()); !value.isUndefined())
            return value;
        steps += stretch.size();
    }
    return QJsonValue::Undefined;
}

Result<Suggestions> parse(const QString& answer, const QStringList& expected)
{
    // The fence with the language goes first; removing the bare one before it would leave the word
    // json behind.
    const QString cleaned = withoutReasoning(answer).remove("```json").remove("```");
    const QJsonArray candidates = candidatesIn(extractJSON(cleaned), expected);

    Suggestions suggestions;
    for (qsizetype position = 0; position < candidates.size(); ++position) {
        const QJsonValue candidate = candidates[position];
        const Suggestion suggestion{
            firstOf(candidate, {"text", "neu", "neuer_text", "new_text"}).toString().trimmed(),
            firstOf(candidate, {"begruendung", "begründung", "grund", "reason"}).toString().trimmed()};
        if (suggestion.text.isEmpty())
            continue;
        // Position is trusted only when the counts agree. With two ids expected and two entries,
        // an unknown id on the second still lands on the second section; with three entries it is
        // dropped, since any of them could be the extra one.
        if (const QString id = firstOf(candidate, {"szene", "id"}).toString(); expected.contains(id))
            suggestions.insert(id, suggestion);
        else if (candidates.size() == expected.size())
            suggestions.insert(expected[position], suggestion);
    }
    if (suggestions.isEmpty())
        return fail(Failure::unparseable(answer));
    return suggestions;
}

} // namespace velisto::LektoratParser
