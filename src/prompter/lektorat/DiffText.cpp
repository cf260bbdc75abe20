#include "prompter/lektorat/DiffText.h"

#include "widgets/AccessibleQt.h"
#include "widgets/Design.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>
#include <memory>

namespace velisto {

namespace {

constexpr double highlightOpacity = 0.28;

} // namespace

DiffText::DiffText(const QString& title, WordDiff::Kind marked)
    : m_marked(marked)
{
    makeReadOnly(*this);
    setAccessibleName(title);
    setFont(Typo::cardText());
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::ClickFocus);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DiffText::showParts(const QList<WordDiff::Part>& parts, const QString& spoken)
{
    setAccessibleDescription(spoken);
    if (std::exchange(m_parts, parts) != parts)
        fillDocument();
}

int DiffText::heightForWidth(int width) const
{
    if (const auto known = m_heights.find(width); known != m_heights.end())
        return known->second;
    const QTextDocument* laidOut = document();
    // Layouts also ask about widths that the text will never have, so a copy is measured.
    if (document()->textWidth() != width) {
        if (!m_measured) {
            m_measured.reset(document()->clone());
            m_measured->setDocumentMargin(0);
        }
        m_measured->setTextWidth(width);
        laidOut = m_measured.get();
    }
    return m_heights[width] = qCeil(laidOut->size().height());
}

void DiffText::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        fillDocument();
    else if (event->type() == QEvent::FontChange)
        forgetHeights();
}

void DiffText::resizeEvent(QResizeEvent* event)
{
    // A text edit lays its whole text out anew whenever its size changes, even its height alone; a card that shows
    // another section gives its texts other heights. At the width that the text is laid out for, nothing moves.
    if (document()->pageSize().width() != viewport()->width())
        return QTextEdit::resizeEvent(event);
    verticalScrollBar()->setRange(0, std::max(0, qCeil(document()->size().height()) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void DiffText::wheelEvent(QWheelEvent* event)
{
    event->ignore(); // It is the list that scrolls.
}

QTextCharFormat DiffText::markFormat() const
{
    QTextCharFormat format;
    if (m_marked == WordDiff::Kind::removed) {
        format.setForeground(Palette::removed.on(this));
        format.setFontStrikeOut(true);
    } else {
        format.setBackground(faded(Palette::accent.on(this), highlightOpacity));
    }
    return format;
}

QList<std::pair<QString, bool>> DiffText::shownParts() const
{
    QList<std::pair<QString, bool>> shown;
    for (const auto& [text, kind] : m_parts) {
        if (kind == WordDiff::Kind::same || kind == m_marked)
            shown.append({shown.isEmpty() ? text : " " + text, kind == m_marked});
    }
    return shown;
}

QString DiffText::shownText() const
{
    QString text;
    for (const auto& [part, marked] : shownParts())
        text += part;
    return text;
}

void DiffText::fillDocument()
{
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    for (const auto& [part, marked] : shownParts())
        cursor.insertText(part, marked ? markFormat() : QTextCharFormat());
    cursor.endEditBlock();
    // Otherwise each time it is drawn, the text would be shaped anew.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    forgetHeights();
}

void DiffText::forgetHeights()
{
    m_heights.clear();
    m_measured.reset();
    updateGeometry();
}

} // namespace velisto
