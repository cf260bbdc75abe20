#pragma once

#include "ai/AIProvider.h"
#include "base/Result.h"

#include <QJsonObject>

#include <memory>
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

/// `service` as in "von Ollama".
inline Error tooLong(const QString& service)
{
    return {"Die Antwort " + service + " ist zu lang geworden."};
}

} // namespace AIError

/// One question to a language model.
struct AIRequest {
    QString system;
    QString user;
    QList<QByteArray> images; ///< JPEG files.
    QJsonObject schema;       ///< The answer is meant to be JSON of this shape.
    /// In characters, the most that an answer to it can need; a model that writes on has lost its way. None if 0.
    qsizetype longestAnswer = 0;

    bool operator==(const AIRequest&) const = default;
};

/// Requests that belong together, such as the batches of one Lektorat run. The model may keep what it has loaded and
/// read for the next request, but each answer comes from its own request alone. What is kept goes with the object.
class AISeries {
public:
    virtual ~AISeries() = default;
    virtual Result<QString> complete(const AIRequest& request, const std::stop_token& stop) = 0;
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

    /// For as long as the client lives. Unless the client knows better, each request is sent on its own.
    virtual std::unique_ptr<AISeries> series() const;
};

} // namespace velisto
