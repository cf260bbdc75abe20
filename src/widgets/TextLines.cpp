#include "widgets/TextLines.h"

#include <QFontMetrics>
#include <QTextLayout>

namespace velisto {

QStringList elidedLines(const QString& text, const QFont& font, int width, int mostLines, Qt::TextElideMode mode)
{
    QString rest = QString(text).replace('\n', QChar::LineSeparator);
    QStringList lines;
    while (lines.size() + 1 < mostLines) {
        QTextLayout layout(rest, font);
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(width);
        if (line.textLength() >= rest.size())
            break;
        lines.append(rest.first(line.textLength()).trimmed());
        rest.remove(0, line.textLength());
    }
    // Widths are fractions, and a label that got its own size hint must not lose letters to rounding.
    lines.append(QFontMetrics(font).elidedText(rest.replace(QChar::LineSeparator, ' '), mode, width + 1));
    return lines;
}

} // namespace velisto
