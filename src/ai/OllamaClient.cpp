/*
 * Talks to an Ollama server over HTTP: it lists the installed models, reads what a model can do
 * and has it answer a request. complete() asks for the capabilities first, because they shape the
 * body, and may send the chat twice. models() and check() share one reader for the list, which
 * walks the raw bytes and keeps just the names. Failures travel as results; only the lookup of
 * capabilities turns them into an empty list.
 */
#include "ai/OllamaClient.h"

#include "ai/JsonService.h"
#include "base/Json.h"

#include <cctype>

namespace velisto {

namespace {

constexpr std::chrono::seconds tagsTimeout(10);
constexpr std::chrono::seconds showTimeout(15);
constexpr std::chrono::seconds chatTimeout(600);
/// Ollama describes a model in a few kB, its licence included.
constexpr qint64 largestDescription = 2 * Http::mebibyte;
constexpr int notImplemented = 501;
constexpr double temperature = 0.3;
// Prompt and answer share this window.
constexpr int contextTokens = 16384;

QJsonObject chatBody(const QString& model, const AIRequest& request)
{
    // The order must stay that of the request, because the prompt refers to the images by number.
    QJsonArray images;
    for (const QByteArray& image : request.images)
        images.append(QString(image.toBase64()));
    QJsonObject question{{"role", "user"}, {"content", request.user}};
    if (!images.isEmpty())
        question.insert("images", images);
    return {
        {"model", model},
        {"stream", false},
        {"format", request.schema},
        {"messages", QJsonArray{QJsonObject{{"role", "system"}, {"content", request.system}}, question}},
        {"options", QJsonObject{{"temperature", temperature}, {"num_ctx", contextTokens}}},
    };
}

Result<QString> contentOf(const QJsonObject& answer)
{
    // A missing `message` makes the whole lookup undefined, so the one check below covers an
    // absent key as well as a wrong type.
    const QJsonValue content = answer["message"]["content"];
    if (!content.isString())
        return fail(AIError::badResponse("ohne message.content"));
    return content.toString();
}

/// Reads the names in Ollama's list of models straight from its bytes: a tree of the values of a dense list of a
/// million models would take twenty times the memory of the list.
class ModelListReader {
public:
    explicit ModelListReader(QByteArrayView json)
        : m_json(json)
    {}

    /// None unless the bytes are one JSON object.
    std::optional<QStringList> names()
    {
        // The object must be read to its end with nothing but white space behind it, so names from
        // a list that breaks off are not returned. Works once per reader, as neither the position
        // nor the names are reset.
        if (!(peek() == '{' && object(Level::answer) && atEnd()))
            return std::nullopt;
        m_names.sort();
        return std::move(m_names);
    }

private:
    // Where a value stands: the outer object, its `models` list, an element of that list, or
    // anywhere else. In {"models":[{"name":"a","details":{"name":"b"}}]} only a is kept, because
    // `details` is read as `other`.
    enum class Level { answer, models, model, other };

    // Objects and arrays are read by recursion, so without a bound the nesting of the answer would
    // decide how much stack is used.
    static constexpr int deepest = 512;

    char peek()
    {
        while (m_at < m_json.size() && QByteArrayView(" \t\r\n").contains(m_json[m_at]))
            ++m_at;
        return m_at < m_json.size() ? m_json[m_at] : '\0';
    }

    // peek() returns a zero for the end, but also for a zero byte in the data; only the position
    // tells the two apart.
    bool atEnd() { return peek() == '\0' && m_at == m_json.size(); }

    // On a mismatch the expected character is not consumed, so a caller can try another:
    // sequence() asks for a comma and then for the closing bracket at the same place.
    bool take(char expected)
    {
        if (peek() != expected)
            return false;
        ++m_at;
        return true;
    }

    bool value(Level level)
    {
        switch (peek()) {
        case '{':
            return object(level);
        case '[':
            return array(level);
        case '"':
            return string().has_value();
        default:
            return scalar();
        }
    }

    /// `open`, items separated by commas, and `close`.
    bool sequence(char open, char close, const std::function<bool()>& item)
    {
        if (++m_depth > deepest || !take(open))
            return false;
        if (!take(close)) {
            // A comma must be followed by another item, so [1,] fails: the closing bracket is no
            // value.
            do {
                if (!item())
                    return false;
            } while (take(','));
            if (!take(close))
                return false;
        }
        // Not reached on failure, which does no harm: each caller passes the failure on, and the
        // reading ends.
        --m_depth;
        return true;
    }

    bool object(Level level)
    {
        return sequence('{', '}', [&] {
            const std::optional<QByteArrayView> key = string();
            if (!key || !take(':'))
                return false;
            // Keys are compared as raw bytes. A `name` that is no string is read past like any
            // other value, and the model then adds no name.
            if (level != Level::model || *key != "name" || peek() != '"')
                return value(level == Level::answer && *key == "models" ? Level::models : Level::other);
            const std::optional<QByteArrayView> name = string();
            if (name)
                keep(*name);
            return name.has_value();
        });
    }

    bool array(Level level)
    {
        return sequence('[', ']', [&] { return value(level == Level::models ? Level::model : Level::other); });
    }

    /// The string's bytes as they stand, escapes and all.
    std::optional<QByteArrayView> string()
    {
        if (!take('"'))
            return std::nullopt;
        const qsizetype start = m_at;
        for (; m_at < m_json.size(); ++m_at) {
            const char c = m_json[m_at];
            // The slice ends before the closing quote while the position moves behind it. For "ab"
            // at the very start, the slice begins at 1 and has length 2, and reading goes on at 4.
            if (c == '"')
                return m_json.sliced(start, m_at++ - start);
            // JSON forbids bare control characters in strings. Without the cast, the bytes of an
            // umlaut in UTF-8 could count as negative and be refused.
            if (static_cast<unsigned char>(c) < ' ')
                return std::nullopt;
            // Skips the escaped character, so that an escaped quote does not end the string.
            if (c == '\\')
                ++m_at;
        }
        return std::nullopt;
    }

    bool scalar()
    {
        const qsizetype start = m_at;
        while (m_at < m_json.size()
               && (std::isalnum(static_cast<unsigned char>(m_json[m_at])) != 0
                   || QByteArrayView("+-.").contains(m_json[m_at])))
            ++m_at;
        // Empty when a stray character stands where a value belongs; that is no number, so the
        // reading fails here. The value itself is not kept.
        const QByteArrayView word = m_json.sliced(start, m_at - start);
        if (word == "true" || word == "false" || word == "null")
            return true;
        bool number = false;
        static_cast<void>(word.toDouble(&number));
        return number;
    }

    void keep(QByteArrayView escaped)
    {
        // Only a name with a backslash takes the detour through the parser, wrapped as the single
        // element of an array. The wrapping holds because string() lets no unescaped quote into
        // the slice.
        const QString name = escaped.contains('\\')
                                 ? parseJson("[\"" + escaped.toByteArray() + "\"]").toArray().at(0).toString()
                                 : QString::fromUtf8(escaped);
        if (name.size() <= OllamaClient::longestName)
            m_names.append(name);
    }

    // Only a view: the bytes must outlive the reader. The names are copies.
    QByteArrayView m_json;
    qsizetype m_at = 0;
    int m_depth = 0;
    QStringList m_names;
};

/// Every name that the server lists, sorted.
Result<QStringList> installedModels(const QUrl& base, const std::stop_token& stop)
{
    const Http::Request tags{.url = Http::appending(base, "api/tags"), .timeout = tagsTimeout};
    const Result<Http::Response> answer = Http::send(tags, stop);
    // Ollama's list is a few kB: an answer without end comes from some other server.
    if (!answer && answer.error() == Http::tooLarge())
        return fail(OllamaClient::notOllama(base));
    return answer.and_then([&](const Http::Response& response) -> Result<QStringList> {
        if (!response.isSuccess())
            return fail(JsonService::answerObjectOf(response).error());
        // A web page, or any other server, may answer with success too, but never with Ollama's object.
        std::optional<QStringList> names = ModelListReader(response.body).names();
        if (!names)
            return fail(OllamaClient::notOllama(base));
        return std::move(*names);
    });
}

/// The names as the list shows them, and "…" for those that it leaves out.
QString listing(const QStringList& names)
{
    // The smaller of the two sizes, because first() must not be asked for more than there is.
    const QStringList shown = names.first(std::min(names.size(), OllamaClient::mostModels));
    return shown.join(", ") + (names.size() > shown.size() ? ", …" : "");
}

} // namespace

OllamaClient::OllamaClient(QUrl base, QString model)
    : m_base(std::move(base))
    , m_model(std::move(model))
{}

Result<QStringList> OllamaClient::models(const QUrl& base, const std::stop_token& stop)
{
    // The list arrives sorted, so the cut drops the last names of the alphabet. The minimum keeps
    // resize() from padding a short list with empty names.
    return installedModels(base, stop).map([](QStringList names) {
        names.resize(std::min(names.size(), mostModels));
        return names;
    });
}

Error OllamaClient::notOllama(const QUrl& base)
{
    return AIError::unavailable("Unter " + base.toDisplayString() + " antwortet nicht Ollama, sondern ein anderer "
                                + "Server. Stimmt die Adresse?");
}

QStringList OllamaClient::capabilities(const std::stop_token& stop) const
{
    const Http::Request request{.url = Http::appending(m_base, "api/show"),
                                .json = compactJson(QJsonObject{{"model", m_model}}),
                                .timeout = showTimeout,
                                .maxBytes = largestDescription};
    // Any failure counts as no capabilities: supportsImages() then says no, and complete() leaves
    // `think` out.
    const QJsonValue listed = JsonService::postJSON(request, stop).value_or(QJsonObject()).value("capabilities");
    return listed.isArray() ? listed.toVariant().toStringList() : QStringList();
}

bool OllamaClient::supportsImages(const std::stop_token& stop) const
{
    return capabilities(stop).contains("vision");
}

Result<QString> OllamaClient::complete(const AIRequest& request, const std::stop_token& stop) const
{
    QJsonObject body = chatBody(m_model, request);
    if (capabilities(stop).contains("thinking"))
        body.insert("think", false);
    // Reads `body` by reference at each call, so the second call sends it without the schema.
    const auto chat = [&] {
        return Http::send({.url = Http::appending(m_base, "api/chat"),
                           .json = compactJson(body),
                           .timeout = chatTimeout,
                           .maxBytes = JsonService::largestAnswer(request)},
                          stop);
    };

    Result<Http::Response> response = chat();
    // Some servers cannot hold a model to a schema.
    if (response && response->status == notImplemented) {
        body.remove("format");
        response = chat();
    }
    // The first failure in this chain wins and skips the steps after it.
    return JsonService::bounded(response.and_then(JsonService::objectOf).and_then(contentOf), request, "von Ollama");
}

Result<QString> OllamaClient::check(const std::stop_token& stop) const
{
    const Result<QStringList> installed = installedModels(m_base, stop);
    if (!installed)
        return fail(installed.error());
    // Searches the full list, not the one shortened for display, so a model beyond the limit of
    // models() is still found. Names must match exactly: x is not found where the list has
    // x:latest.
    if (!installed->contains(m_model)) {
        return fail(AIError::unavailable("Ollama läuft, aber das Modell „" + m_model
                                         + "“ ist nicht installiert. Vorhanden: " + listing(*installed)));
    }
    return "Ollama erreichbar, „" + m_model + "“ ist da"
           + (supportsImages(stop) ? " und kann Bilder ansehen." : " (nur Text).");
}

} // namespace velisto
