/*
 * Breaks and draws plain text with `QTextLayout`. The free functions choose a wrap mode and cut a
 * text into lines, laying out one line at a time and removing it from the rest. `ShapedLine` keeps
 * its last shaped text, which `paint` and `fits` share, and apart from it the last measured width.
 */
#include "widgets/TextLines.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace velisto {

QTextOption::WrapMode wrapModeFor(QStringView text)
{
    constexpr qsizetype longestWord = 100;
    qsizetype run = 0;
    for (const QChar character : text) {
        // White space starts the count again, so a run of 100 characters still wraps at words and
        // the 101st decides for wrapping anywhere.
        run = character.isSpace() ? 0 : run + 1;
        if (run > longestWord)
            return QTextOption::WrapAnywhere;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

QStringList elidedLines(const QString& text, const QFont& font, int width, int mostLines, Qt::TextElideMode mode)
{
    QString rest = QString(text).replace('\n', QChar::LineSeparator);
    QStringList lines;
    // Leaves room for the elided line after the loop: with `mostLines` 3 at most two lines are
    // laid out here, with 1 none.
    while (lines.size() + 1 < mostLines) {
        QTextLayout layout(rest, font);
        QTextOption wrapping;
        wrapping.setWrapMode(wrapModeFor(rest));
        layout.setTextOption(wrapping);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(width);
        // What is left fits on this line, so it stays in `rest` for the last append. Empty text
        // ends here too and gives one empty line.
        if (line.textLength() >= rest.size())
            break;
        lines.append(rest.first(line.textLength()).trimmed());
        rest.remove(0, line.textLength());
    }
    // Widths are fractions, and a label that got its own size hint must not lose letters to rounding.
    lines.append(QFontMetrics(font).elidedText(rest.replace(QChar::LineSeparator, ' '), mode, width + 1));
    return lines;
}

void ShapedLine::paint(QPainter& painter, const QRect& room, int flags, const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return;
    shape(text, QFont(font, painter.device()));
    const QTextLine line = m_layout.lineAt(0);
    // Placed as drawing the text places it, to the fraction of a point.
    const qreal height = line.ascent() + line.descent();
    qreal top = 0;
    // For a text 15 high in a room of 20, the top is 5 at the bottom, 2.5 in the middle and
    // otherwise 0.
    if (flags & Qt::AlignBottom)
        top = room.height() - height;
    else if (flags & Qt::AlignVCenter)
        top = (room.height() - height) / 2;
    const QRectF bounds(room.x(), room.y() + top, line.naturalTextWidth(), height);
    const bool clips = !QRectF(room).contains(bounds);
    if (clips) {
        painter.save();
        painter.setClipRect(room, Qt::IntersectClip);
    }
    line.draw(&painter, bounds.topLeft());
    if (clips)
        painter.restore();
}

bool ShapedLine::fits(QPainter& painter, const QString& text, const QFont& font, int width)
{
    shape(text, QFont(font, painter.device()));
    return m_layout.lineAt(0).naturalTextWidth() <= width;
}

int ShapedLine::width(const QString& text, const QFont& font)
{
    if (!m_width || m_width->text != text || m_width->font != font)
        m_width = Width{text, font, QFontMetrics(font).horizontalAdvance(text)};
    return m_width->value;
}

void ShapedLine::shape(const QString& text, const QFont& font)
{
    if (m_shaped && text == m_text && font == m_font)
        return;
    // Kept as it was passed, not with the blanks put in below; otherwise a text with a tab would
    // never match and be shaped at each call.
    m_text = text;
    m_font = font;
    QString shown = text;
    for (QChar& character : shown) {
        if (character == '\n' || character == '\r' || character == '\t')
            character = ' ';
    }
    m_layout.setText(shown);
    m_layout.setFont(font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    m_layout.setTextOption(option);
    // Without the cache the layout drops most of its shaping at `endLayout`, and each drawing
    // would have to do it again.
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition({});
    m_layout.endLayout();
    m_shaped = true;
}

} // namespace velisto
