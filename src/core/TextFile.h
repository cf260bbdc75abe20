#pragma once

#include <QString>

#include <optional>

namespace velisto {

/// The characters of a text document, or nothing when it cannot be read or holds something else.
/// ".rtf" files and ".rtfd" folders lose their formatting. Any other file is Unicode if it has a byte-order mark or is
/// valid UTF-8, and otherwise Latin 1 with the quotes and dashes that Windows adds to it.
std::optional<QString> readText(const QString& path);

} // namespace velisto
