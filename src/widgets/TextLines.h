#pragma once

#include <QFont>
#include <QStringList>

namespace velisto {

/// Plain text broken into at most `mostLines` lines of `width`; the last one is elided if the text goes on.
QStringList elidedLines(const QString& text, const QFont& font, int width, int mostLines,
                        Qt::TextElideMode mode = Qt::ElideRight);

} // namespace velisto
