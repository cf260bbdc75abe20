#pragma once

#include "ai/AIClient.h"
#include "platform/net/Http.h"

#include <QJsonObject>

/// How the two network clients read a service's answers: a JSON object, or an `AIError` with the service's own words.
namespace velisto::JsonService {

/// The object in the answer to a POST. An error answer without a message is quoted.
Result<QJsonObject> objectOf(const Http::Response& response);

/// `request` carries the JSON to send.
Result<QJsonObject> postJSON(const Http::Request& request, const std::stop_token& stop);

/// The object in the answer to a GET. An error answer without a message is not quoted.
Result<QJsonObject> answerObjectOf(const Http::Response& response);

Result<QJsonObject> getJSON(const Http::Request& request, const std::stop_token& stop);

/// The most bytes of a service's answer to `request`: its text, written out in JSON, and what goes around it.
qint64 largestAnswer(const AIRequest& request);

/// `answer`, unless it is longer than `request` can need; the failure then names `service`, as in "von Ollama".
Result<QString> bounded(Result<QString> answer, const AIRequest& request, const QString& service);

} // namespace velisto::JsonService
