#include "prompter/takes/MeasuredText.h"

#include "widgets/TextLines.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace velisto {

MeasuredText::MeasuredText(const QString& text, const QFont& font)
    : m_text(text)
    , m_font(font)
{
    qsizetype start = 0;
    for (qsizetype feed = text.indexOf('\n'); feed >= 0; feed = text.indexOf('\n', start)) {
        measure(start, feed - start);
        start = feed + 1;
    }
    measure(start, text.size() - start);
}

void MeasuredText::measure(qsizetype start, qsizetype length)
{
    const QString paragraph = m_text.mid(start, length);
    Paragraph& measured = m_paragraphs.emplace_back(Paragraph{start, {}});
    if (paragraph.isEmpty())
        return;
    QTextLayout layout(paragraph, m_font);
    QTextOption options;
    options.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(options);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();

    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
    qsizetype pieceStart = 0;
    for (qsizetype end = breaks.toNextBoundary(); end > 0; end = breaks.toNextBoundary()) {
        qsizetype inkEnd = end;
        while (inkEnd > pieceStart && paragraph[inkEnd - 1].isSpace())
            --inkEnd;
        measured.pieces.push_back({start + pieceStart, start + end, line.cursorToX(static_cast<int>(pieceStart)),
                                   line.cursorToX(static_cast<int>(inkEnd))});
        pieceStart = end;
    }
}

MeasuredText::Lines MeasuredText::breakAt(int width, int mostLines) const
{
    if (std::optional<Lines> lines = breakAtPieces(width, mostLines))
        return *std::move(lines);
    return {elidedLines(m_text, m_font, width, mostLines)};
}

std::optional<MeasuredText::Lines> MeasuredText::breakAtPieces(int width, int mostLines) const
{
    std::vector<qsizetype> lineStarts;
    for (const Paragraph& paragraph : m_paragraphs) {
        lineStarts.push_back(paragraph.start);
        const Piece* first = paragraph.pieces.empty() ? nullptr : &paragraph.pieces.front();
        for (const Piece& piece : paragraph.pieces) {
            if (piece.inkRight - piece.left > width)
                return std::nullopt;
            if (piece.inkRight - first->left > width) {
                lineStarts.push_back(piece.start);
                first = &piece;
            }
        }
    }

    Lines lines;
    const auto lineCount = static_cast<qsizetype>(lineStarts.size());
    lines.goesOn = lineCount > mostLines;
    const qsizetype shown = std::min<qsizetype>(lineCount, mostLines);
    for (qsizetype line = 0; line < shown; ++line) {
        const qsizetype start = lineStarts[line];
        if (lines.goesOn && line + 1 == shown) {
            lines.lines.append(m_text.mid(start).replace('\n', ' '));
        } else {
            const qsizetype end = line + 1 < lineCount ? lineStarts[line + 1] : m_text.size();
            lines.lines.append(m_text.mid(start, end - start).trimmed());
        }
    }
    return lines;
}

} // namespace velisto
