#pragma once

#include "ai/LektoratInput.h"
#include "base/Result.h"

#include <QJsonValue>
#include <QStringList>

/// Takes what it can from a model's answer, which is rarely as clean as was asked for.
namespace velisto::LektoratParser {

namespace Failure {
/// Quotes the beginning of the answer.
Error unparseable(const QString& answer);
} // namespace Failure

/// At least one proposal, and only for the `expected` ids, which are given in the order of the request.
Result<Suggestions> parse(const QString& answer, const QStringList& expected);

/// The first JSON object or array within `text`; an undefined value when there is none.
QJsonValue extractJSON(const QString& text);

} // namespace velisto::LektoratParser
