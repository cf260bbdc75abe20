#pragma once

#include "ai/AIClient.h"

#include <optional>

/// Has a language model describe music that suits the spoken text.
namespace velisto::MusicIdea {

QJsonObject schema();

/// The spoken text is cut after `limit` characters.
QString user(const QString& text, double seconds, qsizetype limit);

/// The description in an answer, which may be JSON or a short plain text.
std::optional<QString> parse(const QString& answer);

/// Blocks. The description is never empty.
Result<QString> suggest(const AIClient& client, const QString& text, double seconds, const std::stop_token& stop);

} // namespace velisto::MusicIdea
