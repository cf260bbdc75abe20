#pragma once

#include "base/Result.h"

#include <QString>

#include <optional>

namespace velisto {

/// A larger document holds more than a script can (in any encoding, and in RTF with its markup), and reading it would
/// hold the window.
constexpr qint64 largestTextFile = 1 << 20;

/// Fails, without reading it, for a document larger than `largestTextFile`.
Result<void> checkTextFileSize(const QString& path);

/// The characters of a text document, or nothing when it cannot be read or holds something else.
/// ".rtf" files and ".rtfd" folders lose their formatting. Any other file is Unicode if it has a byte-order mark or is
/// valid UTF-8, and otherwise Latin 1 with the quotes and dashes that Windows adds to it. A document that fails
/// `checkTextFileSize` is not read.
std::optional<QString> readText(const QString& path);

} // namespace velisto
