#include "ai/OllamaClient.h"

#include "ai/JsonService.h"
#include "base/Json.h"

namespace velisto {

namespace {

constexpr std::chrono::seconds tagsTimeout(10);
constexpr std::chrono::seconds showTimeout(15);
constexpr std::chrono::seconds chatTimeout(600);
constexpr int notImplemented = 501;
constexpr double temperature = 0.3;
constexpr int contextTokens = 16384;

QJsonObject chatBody(const QString& model, const AIRequest& request)
{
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
    const QJsonValue content = answer["message"]["content"];
    if (!content.isString())
        return fail(AIError::badResponse("ohne message.content"));
    return content.toString();
}

QStringList namesIn(const QJsonObject& answer)
{
    QStringList names;
    for (const QJsonValue model : answer["models"].toArray()) {
        if (model["name"].isString() && model["name"].toString().size() <= OllamaClient::longestName)
            names.append(model["name"].toString());
    }
    names.sort();
    return names;
}

/// Every name that the server lists, sorted.
Result<QStringList> installedModels(const QUrl& base, const std::stop_token& stop)
{
    const Http::Request tags{.url = Http::appending(base, "api/tags"), .timeout = tagsTimeout};
    const Result<Http::Response> answer = Http::send(tags, stop);
    // Ollama's list is a few kB: an answer without end comes from some other server.
    if (!answer && answer.error() == Http::tooLarge())
        return fail(OllamaClient::notOllama(base));
    return answer.and_then([&](const Http::Response& response) -> Result<QStringList> {
        // A web page, or any other server, may answer with success too, but never with Ollama's object.
        if (response.isSuccess() && !parseJson(response.body).isObject())
            return fail(OllamaClient::notOllama(base));
        return JsonService::answerObjectOf(response).map(namesIn);
    });
}

/// The names as the list shows them, and "…" for those that it leaves out.
QString listing(const QStringList& names)
{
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
                                .timeout = showTimeout};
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
    const auto chat = [&] {
        return Http::send(
            {.url = Http::appending(m_base, "api/chat"), .json = compactJson(body), .timeout = chatTimeout}, stop);
    };

    Result<Http::Response> response = chat();
    // Some servers cannot hold a model to a schema.
    if (response && response->status == notImplemented) {
        body.remove("format");
        response = chat();
    }
    return response.and_then(JsonService::objectOf).and_then(contentOf);
}

Result<QString> OllamaClient::check(const std::stop_token& stop) const
{
    const Result<QStringList> installed = installedModels(m_base, stop);
    if (!installed)
        return fail(installed.error());
    if (!installed->contains(m_model)) {
        return fail(AIError::unavailable("Ollama läuft, aber das Modell „" + m_model
                                         + "“ ist nicht installiert. Vorhanden: " + listing(*installed)));
    }
    return "Ollama erreichbar, „" + m_model + "“ ist da"
           + (supportsImages(stop) ? " und kann Bilder ansehen." : " (nur Text).");
}

} // namespace velisto
