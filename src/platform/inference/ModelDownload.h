#pragma once

#include "base/Result.h"

#include <QUrl>

#include <functional>
#include <stop_token>

namespace velisto {

/// A model file on the web, known to the last bit.
struct PinnedModel {
    QUrl url;
    qint64 bytes = 0;
    QByteArray sha256; ///< In hexadecimal.
};

/// Blocks. The file gets the name `target` only once its size and hash are right, because the engines load a cut-off
/// model without complaint. `progress` goes from 0 to 1.
Result<void> downloadModel(const PinnedModel& model, const QString& target, const std::function<void(double)>& progress,
                           const std::stop_token& stop);

} // namespace velisto
