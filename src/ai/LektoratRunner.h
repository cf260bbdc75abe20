#pragma once

#include "ai/AIClient.h"
#include "ai/LektoratInput.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace velisto::LektoratRunner {

struct Order {
    QList<LektoratInput> inputs;
    double cps = 0;
    QString style;
    QString video; ///< Stills of it go with the texts, if the model can see.
};

struct BatchResult {
    QStringList ids;
    Suggestions suggestions; ///< May leave sections out. Empty after an error.
    std::optional<QString> error;
};

/// Asks `client` batch by batch and reports each one. A failure ends only its own batch; after a stop nothing more is
/// asked or reported. Blocks, and belongs in a `Job`.
void run(const AIClient& client, const Order& order, const std::function<void(BatchResult)>& onBatch,
         const std::stop_token& stop);

} // namespace velisto::LektoratRunner
