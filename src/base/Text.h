#pragma once

#include <QString>

namespace velisto {

/// Counts characters as a reader sees them: a letter with its accents, or an emoji, is one.
qsizetype characterCount(const QString& text);

/// The first `count` characters, counted as by `characterCount`.
QString firstCharacters(const QString& text, qsizetype count);

/// Without blanks of any width and tabs at its ends. Unlike `QString::trimmed` it keeps line breaks.
QString trimmedBlanks(const QString& text);

/// The empty text unless all of `bytes` is valid UTF-8.
QString textIfUtf8(const QByteArray& bytes);

} // namespace velisto
