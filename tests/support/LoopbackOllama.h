#pragma once

#include "support/LoopbackServer.h"

#include <QStringList>

namespace velisto {

/// Stands in for an Ollama server with one model, which proposes "Neu: " and the old text for every section that it is
/// asked about.
class LoopbackOllama : public LoopbackServer {
public:
    static constexpr const char* model = "lektor:7b";

    explicit LoopbackOllama(const QStringList& capabilities = {});

    /// A chat answer with this content.
    static Reply says(const QString& content);

    /// What the model answers to a request of the Lektorat.
    static Reply edits(const Request& request);

    /// The user's message of every chat request so far.
    QList<QJsonObject> questions() const;
};

} // namespace velisto
