#include "ai/JsonService.h"

#include "ai/AIClient.h"
#include "base/Json.h"
#include "base/Text.h"

namespace velisto::JsonService {

namespace {

constexpr qsizetype quotedBytes = 300;
constexpr qsizetype longestErrorAnswer = 1 << 20;
constexpr qsizetype longestMessage = 1000; ///< In characters; it has to fit into a window.
/// A character, escaped in JSON, takes at most 12 bytes: two escapes of six, beyond the first plane.
constexpr qint64 bytesPerCharacter = 12;
/// What a service writes around the text: the fields of its answer, and the thinking that it may send along within
/// its limit of tokens.
constexpr qint64 envelope = 256 << 10;

QString messageIn(const QJsonValue& body, const QString& fallback)
{
    const QJsonValue error = body["error"];
    return firstCharacters(error["message"].toString(error.toString(fallback)), longestMessage);
}

/// The answer's JSON. The words of an error are looked for only in a short answer: a long one would unfold into a
/// tree of many times its size.
QJsonValue bodyOf(const Http::Response& response)
{
    return response.isSuccess() || response.body.size() <= longestErrorAnswer ? parseJson(response.body) : QJsonValue();
}

} // namespace

Result<QJsonObject> objectOf(const Http::Response& response)
{
    const QJsonValue body = bodyOf(response);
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
    const QJsonValue body = bodyOf(response);
    if (!response.isSuccess() || !body.isObject())
        return fail(AIError::http(response.status, messageIn(body, {})));
    return body.toObject();
}

Result<QJsonObject> getJSON(const Http::Request& request, const std::stop_token& stop)
{
    return Http::send(request, stop).and_then(answerObjectOf);
}

qint64 largestAnswer(const AIRequest& request)
{
    if (request.longestAnswer <= 0)
        return Http::Request().maxBytes;
    return envelope + bytesPerCharacter * request.longestAnswer;
}

Result<QString> bounded(Result<QString> answer, const AIRequest& request, const QString& service)
{
    if (request.longestAnswer <= 0)
        return answer;
    // A model that writes on and on has lost its way, and laying out what it wrote would hold the window.
    const bool tooLong = answer ? characterCount(*answer) > request.longestAnswer : answer.error() == Http::tooLarge();
    if (tooLong)
        return fail(AIError::tooLong(service));
    return answer;
}

} // namespace velisto::JsonService
