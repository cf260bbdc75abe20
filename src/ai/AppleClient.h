#pragma once

#include "ai/AIClient.h"

#include <optional>

namespace velisto {

/// The system model. Nothing leaves the machine, but it reads only text and has a small context.
class AppleClient : public AIClient {
public:
    /// Why it cannot be used at the moment; nothing when it is ready.
    static std::optional<QString> availability();

    /// The system text with the schema written into it, for the model has no other way to learn it.
    static QString instructions(const AIRequest& request);

    AIProvider provider() const override { return AIProvider::apple; }
    QString model() const override { return {}; }
    int batchSize() const override { return 2; }
    bool supportsImages(const std::stop_token& /*stop*/) const override { return false; }
    Result<QString> complete(const AIRequest& request, const std::stop_token& stop) const override;
    Result<QString> check(const std::stop_token& stop) const override;
    /// Keeps the model loaded, and what it has read of the instructions, until the series ends.
    std::unique_ptr<AISeries> series() const override;
};

} // namespace velisto
