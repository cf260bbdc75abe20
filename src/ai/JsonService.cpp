#include "ai/JsonService.h"

#include "ai/AIClient.h"
#include "base/Json.h"
#include "base/Text.h"

namespace velisto::JsonService {

namespace {

constexpr qsizetype quotedBytes = 300;
constexpr qsizetype longestMessage = 1000; ///< In characters; it has to fit into a window.

QString messageIn(const QJsonValue& body, const QString& fallback)
{
    const QJsonValue error = body["error"];
    return firstCharacters(error["message"].toString(error.toString(fallback)), longestMessage);
}

} // namespace

Result<QJsonObject> objectOf(const Http::Response& response)
{
    const QJsonValue body = parseJson(response.body);
    if (!response.isSuccess())
        return fail(AIError::http(response.status, messageIn(body, textIfUtf8(response.body.left(quotedBytes)))));
    if (!body.isObject())
        return fail(AIError::badResponse("kein JSON"));
    return body.toObject();
}

Result<QJsonObject> postJSON(const Http::Request& request, const std::stop_token& stop)
{
    return Http::send(request, stop).and_then(objectOf);
}

Result<QJsonObject> answerObjectOf(const Http::Response& response)
{
    const QJsonValue body = parseJson(response.body);
    if (!response.isSuccess() || !body.isObject())
        return fail(AIError::http(response.status, messageIn(body, {})));
    return body.toObject();
}

Result<QJsonObject> getJSON(const Http::Request& request, const std::stop_token& stop)
{
    return Http::send(request, stop).and_then(answerObjectOf);
}

} // namespace velisto::JsonService
