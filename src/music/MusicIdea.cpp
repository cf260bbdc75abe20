/*
 * Turns the spoken text into a request for a music description and gets that description out of
 * the model's answer. `suggest` runs the whole path: it picks a text limit for the provider, joins
 * the fixed instructions, the user message and the schema, and hands the client's answer to
 * `parse`. The key "prompt" ties the instructions, the schema and `parse` together, so it has to
 * change in all three at once.
 */
#include "music/MusicIdea.h"

#include "ai/LektoratParser.h"
#include "base/Text.h"
#include "core/FormatTime.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace velisto::MusicIdea {

namespace {

constexpr auto instructions =
    "Du bist Musikredakteur für kurze Erklär- und Werbefilme. Du bekommst den Sprechertext eines Films und seine Länge.\n"
    "Schreib eine Beschreibung für Hintergrundmusik, die unter dieser Sprecherstimme liegt, auf Englisch, höchstens 35 Wörter:\n"
    "Stimmung, Genre, zwei bis vier Instrumente, Tempo in BPM. Instrumental, ohne Gesang, ruhig genug für eine Stimme darüber,\n"
    "keine Namen von Künstlern, Liedern oder Marken. Antworte nur mit JSON: {\"prompt\": \"...\"}";

// In characters.
constexpr qsizetype textForSystemModel = 1500;
constexpr qsizetype textForOthers = 6000;
constexpr qsizetype longestPlainAnswer = 400;
constexpr qsizetype quotedOfBadAnswer = 80;
constexpr qsizetype longestAnswer = 600; // A few sentences.

std::optional<QString> unlessEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

QJsonObject schema()
{
    return {{"type", "object"},
            {"properties", QJsonObject{{"prompt", QJsonObject{{"type", "string"}}}}},
            {"required", QJsonArray{"prompt"}},
            {"additionalProperties", false}};
}

QString user(const QString& text, double seconds, qsizetype limit)
{
    // Runs of whitespace shrink to one space before the cut, so they use up none of `limit`. The
    // ellipsis tells the model that the text goes on.
    const QString whole = text.simplified();
    const QString kept = firstCharacters(whole, limit);
    return "Länge des Films: " + formatTime(seconds) + "\n\nSprechertext:\n" + kept + (kept == whole ? "" : " …");
}

std::optional<QString> parse(const QString& answer)
{
    const QJsonValue json = LektoratParser::extractJSON(answer);
    // An empty "prompt" ends here with no description; it does not fall through to the plain-text
    // path.
    if (const QJsonValue prompt = json["prompt"]; prompt.isString())
        return unlessEmpty(prompt.toString().trimmed());
    // An object without a description is no description: stripped of its braces it would read as one.
    if (json.isObject())
        return std::nullopt;
    // Matches a run of quotes and braces at either end: `"Calm piano"` becomes `Calm piano`. The
    // lookbehind lets the trailing part start only at the beginning of a run, and `++` never gives
    // characters back, so long runs inside the text are not scanned again and again.
    static const QRegularExpression wrapping(R"(\A["{}]+|(?<!["{}])["{}]++\z)");
    const QString plain = answer.trimmed().remove(wrapping);
    // A longer plain text is rejected as a whole, not cut.
    return characterCount(plain) <= longestPlainAnswer ? unlessEmpty(plain) : std::nullopt;
}

Result<QString> suggest(const AIClient& client, const QString& text, double seconds, const std::stop_token& stop)
{
    const qsizetype limit = client.provider() == AIProvider::apple ? textForSystemModel : textForOthers;
    const AIRequest request{
        .system = instructions, .user = user(text, seconds, limit), .schema = schema(), .longestAnswer = longestAnswer};
    // An error from the client passes through unchanged; only an answer that `parse` cannot use
    // becomes a bad response.
    return client.complete(request, stop).and_then([](const QString& answer) -> Result<QString> {
        if (const std::optional<QString> description = parse(answer))
            return *description;
        return fail(AIError::badResponse(firstCharacters(answer, quotedOfBadAnswer)));
    });
}

} // namespace velisto::MusicIdea
