#pragma once

#include "ai/AIClient.h"

#include <QStringList>
#include <QUrl>

namespace velisto {

class OllamaClient : public AIClient {
public:
    static constexpr const char* localAddress = "http://localhost:11434";

    /// No more names than this are listed, so that a list can be shown and chosen from.
    static constexpr qsizetype mostModels = 1000;
    /// A longer name is no model's; it is left out of the list.
    static constexpr qsizetype longestName = 256;

    OllamaClient(QUrl base, QString model);

    /// The names of the installed models, sorted: the first `mostModels` of them.
    static Result<QStringList> models(const QUrl& base, const std::stop_token& stop);

    /// What answers at `base` is some other server.
    static Error notOllama(const QUrl& base);

    AIProvider provider() const override { return AIProvider::ollama; }
    QString model() const override { return m_model; }
    int batchSize() const override { return 4; }
    bool supportsImages(const std::stop_token& stop) const override;
    Result<QString> complete(const AIRequest& request, const std::stop_token& stop) const override;
    Result<QString> check(const std::stop_token& stop) const override;

private:
    /// What the server says the model can do; nothing when it does not say.
    QStringList capabilities(const std::stop_token& stop) const;

    QUrl m_base;
    QString m_model;
};

} // namespace velisto
