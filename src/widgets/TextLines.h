#pragma once

#include <QFont>
#include <QStringList>
#include <QTextLayout>

#include <optional>

class QPainter;

namespace velisto {

/// Where a text may wrap: at the boundaries of its words, or anywhere when it holds a word longer than any that a
/// language has. Qt breaks such a word at word boundaries in a time that grows with the square of its length (a word of
/// 200,000 letters holds the window for seconds), and anywhere in one that grows with its length.
QTextOption::WrapMode wrapModeFor(QStringView text);

/// Plain text broken into at most `mostLines` lines of `width`; the last one is elided if the text goes on.
QStringList elidedLines(const QString& text, const QFont& font, int width, int mostLines,
                        Qt::TextElideMode mode = Qt::ElideRight);

/// One line of plain text that is shaped once and then drawn as `QPainter::drawText` draws it, which shapes the text
/// anew each time. Only for a text aligned left that fits on one line, and `flags` without mnemonics or tabs.
class ShapedLine {
public:
    void paint(QPainter& painter, const QRect& room, int flags, const QString& text, const QFont& font);
    /// Whether the text, drawn by this painter, stays on one line of that width when it may wrap.
    bool fits(QPainter& painter, const QString& text, const QFont& font, int width);
    /// As `QFontMetrics::horizontalAdvance`.
    int width(const QString& text, const QFont& font);

private:
    void shape(const QString& text, const QFont& font);

    QTextLayout m_layout;
    QString m_text;
    QFont m_font;
    bool m_shaped = false;
    struct Width {
        QString text;
        QFont font;
        int value;
    };
    std::optional<Width> m_width;
};

} // namespace velisto
