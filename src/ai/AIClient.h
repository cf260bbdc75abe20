#pragma once

#include "ai/AIProvider.h"
#include "base/Result.h"

#include <QJsonObject>

#include <stop_token>

namespace velisto {

namespace AIError {

inline Error http(int status, const QString& message)
{
    return {"Fehler " + QString::number(status) + ": " + message};
}

inline Error badResponse(const QString& detail)
{
    return {"Unerwartete Antwort: " + detail};
}

inline Error unavailable(const QString& text)
{
    return {text};
}

inline Error noKey()
{
    return {"Kein API-Schlüssel für Claude eingetragen (Einstellungen → KI)."};
}

inline Error refused()
{
    return {"Claude hat die Anfrage abgelehnt."};
}

} // namespace AIError

/// One question to a language model.
struct AIRequest {
    QString system;
    QString user;
    QList<QByteArray> images; ///< JPEG files.
    QJsonObject schema;       ///< The answer is meant to be JSON of this shape.

    bool operator==(const AIRequest&) const = default;
};

/// A language model. A client never changes and keeps nothing between calls. Calls that take a stop token block, and
/// belong in a `Job`.
class AIClient {
public:
    virtual ~AIClient() = default;

    virtual AIProvider provider() const = 0;

    /// Empty where the provider offers no choice.
    virtual QString model() const = 0;

    /// How many sections the Lektorat puts into one request.
    virtual int batchSize() const = 0;

    /// Whether the images of a request reach the model.
    virtual bool supportsImages(const std::stop_token& stop) const = 0;

    /// The model's answer as it came. Nothing guarantees that it follows the schema.
    virtual Result<QString> complete(const AIRequest& request, const std::stop_token& stop) const = 0;

    /// Tests the connection without side effects, and describes it in a sentence.
    virtual Result<QString> check(const std::stop_token& stop) const = 0;
};

} // namespace velisto
