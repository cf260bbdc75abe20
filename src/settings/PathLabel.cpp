/*
 * Shows a path in a frameless, read-only text field that is as high as its text. A new path and a
 * resize both end in fit(), which shortens the kept full path anew, so a wider label brings back
 * letters that a narrow one left out.
 */
#include "settings/PathLabel.h"

#include "widgets/AccessibleQt.h"
#include "widgets/Design.h"
#include "widgets/PlainText.h"

#include <QtMath>

namespace velisto {

PathLabel::PathLabel(const QString& title, int mostLines)
    : m_mostLines(mostLines)
{
    makeReadOnly(*this);
    setAccessibleName(title);
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    QTextOption option(Qt::AlignRight);
    option.setWrapMode(QTextOption::WrapAnywhere);
    document()->setDefaultTextOption(option);
    document()->setDocumentMargin(0);
}

void PathLabel::showPath(const QString& path)
{
    m_path = path;
    fit();
}

void PathLabel::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    fit();
}

void PathLabel::paintEvent(QPaintEvent* event)
{
    QPalette colors = palette();
    // Setting a palette causes another paint, so doing it without this check would repaint
    // endlessly.
    if (const QColor tone = Palette::secondary.on(parentWidget()); colors.color(QPalette::Text) != tone) {
        colors.setColor(QPalette::Text, tone);
        setPalette(colors);
    }
    QTextEdit::paintEvent(event);
}

void PathLabel::fit()
{
    // Each line may end up to one letter short of the edge.
    const int room = m_mostLines * (viewport()->width() - fontMetrics().horizontalAdvance('W'));
    // For two lines, a viewport of 300 pixels and a "W" of 14, the text gets 2 * (300 - 14) = 572
    // pixels.
    const QString shown = m_mostLines > 0 ? fontMetrics().elidedText(m_path, Qt::ElideMiddle, room) : m_path;
    if (shown != toPlainText())
        setPlainText(shown);
    setHelp(this, shown == m_path ? QString() : m_path);
    setFixedHeight(qCeil(document()->size().height()));
}

} // namespace velisto
