/*
 * Talks to the Anthropic API. `complete` builds the JSON body, posts it, draws the text out of the
 * answer and holds it to the length that the request allows; `check` only fetches the description
 * of the model and sends no text or images. Both give up before any network access when the key is
 * empty.
 */
#include "ai/ClaudeClient.h"

#include "ai/JsonService.h"
#include "base/Json.h"

namespace velisto {

namespace {

constexpr std::chrono::seconds checkTimeout(10);
constexpr std::chrono::seconds messageTimeout(600);
constexpr int maxTokens = 16000;
/// The description of a model is a few hundred bytes.
constexpr qint64 largestDescription = Http::mebibyte;

QJsonObject imageBlock(const QByteArray& jpeg)
{
    const QJsonObject source{{"type", "base64"}, {"media_type", "image/jpeg"}, {"data", QString(jpeg.toBase64())}};
    return {{"type", "image"}, {"source", source}};
}

Result<QString> textOf(const QJsonObject& answer)
{
    // Comes first, because a refusal need not contain text and would otherwise be reported as a
    // malformed answer.
    if (answer["stop_reason"] == "refusal")
        return fail(AIError::refused());
    QString text;
    // An answer may consist of several blocks. Those of another type are skipped, and the texts
    // are joined without a separator.
    for (const QJsonValue block : answer["content"].toArray()) {
        if (block["type"] == "text")
            text += block["text"].toString();
    }
    if (text.isEmpty())
        return fail(AIError::badResponse("ohne Text"));
    return text;
}

} // namespace

ClaudeClient::ClaudeClient(QString apiKey, QString model, QUrl base)
    : m_apiKey(std::move(apiKey))
    , m_model(std::move(model))
    , m_base(std::move(base))
{}

QJsonObject ClaudeClient::body(const QString& model, const AIRequest& request)
{
    QJsonArray content;
    for (const QByteArray& image : request.images)
        content.append(imageBlock(image));
    content.append(QJsonObject{{"type", "text"}, {"text", request.user}});
    const QJsonObject format{{"type", "json_schema"}, {"schema", request.schema}};
    return {
        {"model", model},
        {"max_tokens", maxTokens},
        {"system", request.system},
        {"messages", QJsonArray{QJsonObject{{"role", "user"}, {"content", content}}}},
        {"output_config", QJsonObject{{"effort", "medium"}, {"format", format}}},
        {"fallbacks", "default"},
    };
}

Http::Request ClaudeClient::requestTo(const QString& path, std::chrono::seconds timeout) const
{
    return {.url = Http::appending(m_base, path),
            .key = Http::Key{"x-api-key", m_apiKey},
            .headers = {{"anthropic-version", "2026-10-21"}, {"anthropic-beta", "server-side-fallback-2026-07-01"}},
            .timeout = timeout};
}

Result<QString> ClaudeClient::complete(const AIRequest& request, const std::stop_token& stop) const
{
    if (m_apiKey.isEmpty())
        return fail(AIError::noKey());
    Http::Request message = requestTo("messages", messageTimeout);
    message.json = compactJson(body(m_model, request));
    // Limits the bytes received, while `bounded` below counts characters. For a `longestAnswer` of
    // 1000 this is 262144 + 12 * 1000 = 274144 bytes; for 0 it is the default of `Http::Request`.
    message.maxBytes = JsonService::largestAnswer(request);
    // `bounded` wraps the whole chain, so that it also sees the failure of an answer over the byte
    // limit and reports it as too long.
    return JsonService::bounded(JsonService::postJSON(message, stop).and_then(textOf), request, "von Claude");
}

Result<QString> ClaudeClient::check(const std::stop_token& stop) const
{
    if (m_apiKey.isEmpty())
        return fail(AIError::noKey());
    Http::Request description = requestTo("models/" + m_model, checkTimeout);
    description.maxBytes = largestDescription;
    return JsonService::getJSON(description, stop).map([this](const QJsonObject& answer) -> QString {
        // Falls back on the model's id when the description has no name.
        return "Schlüssel gültig, „" + answer["display_name"].toString(m_model)
               + "“ verfügbar. Text und Bilder gehen an Anthropic.";
    });
}

} // namespace velisto
