#include "widgets/LazyList.h"

#include "widgets/Design.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace velisto {

namespace {

constexpr int inset = Space::l;
constexpr int spacing = Space::s;
constexpr int guessedHeight = 160;

/// Cards this close to the view exist too, so that the Tab key finds the next one.
constexpr int reach = 64;

int heightOf(const QWidget& card, int width)
{
    return card.hasHeightForWidth() ? card.heightForWidth(width) : card.sizeHint().height();
}

} // namespace

LazyList::LazyList(const QString& title, Factory makeCard)
    : m_makeCard(std::move(makeCard))
{
    setAccessibleName(title);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(Space::xl);
    viewport()->setAutoFillBackground(false);
}

void LazyList::setCount(qsizetype count)
{
    if (count == std::ssize(m_rows))
        return;
    for (const Row& row : std::exchange(m_rows, {}))
        delete row.card;
    verticalScrollBar()->setValue(0);
    m_rows.assign(static_cast<size_t>(count), {nullptr, guessedHeight});
    arrange();
}

bool LazyList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        arrange();
    return QAbstractScrollArea::viewportEvent(event);
}

void LazyList::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    arrange();
}

bool LazyList::focusNextPrevChild(bool next)
{
    const bool moved = QAbstractScrollArea::focusNextPrevChild(next);
    const QWidget* focused = QApplication::focusWidget();
    if (moved && viewport()->isAncestorOf(focused)) {
        const int top = focused->mapTo(viewport(), QPoint()).y();
        const int below = std::max(0, top + focused->height() + inset - viewport()->height());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + std::min(top - inset, below));
    }
    return moved;
}

void LazyList::arrange()
{
    if (m_arranging || !isVisible())
        return;
    const QScopedValueRollback arranging(m_arranging, true);
    QScrollBar& bar = *verticalScrollBar();
    const bool staysAtEnd = bar.value() > 0 && bar.value() == bar.maximum();
    bar.setPageStep(viewport()->height());
    // Measuring moves the end of the list, and with it a view that rests there.
    for (bool settled = false; !settled;) {
        const int position = prepareCards(bar.value());
        bar.setMaximum(std::max(0, contentHeight() - viewport()->height()));
        bar.setValue(staysAtEnd ? bar.maximum() : position);
        settled = bar.value() == position;
    }
    placeCards();
}

int LazyList::prepareCards(int position)
{
    bool madeCards = false;
    int top = inset;
    for (qsizetype index = 0; Row & row : m_rows) {
        const bool isNear = top + row.height > position - reach && top < position + viewport()->height() + reach;
        const bool isNew = isNear && !row.card;
        if (isNew) {
            row.card = m_makeCard(index);
            row.card->setParent(viewport());
            row.card->show();
            madeCards = true;
        }
        if (isNear || (row.card && row.card->isAncestorOf(window()->focusWidget()))) {
            const int growth = heightOf(*row.card, cardWidth()) - row.height;
            // What changes above the view must not push away what is being read.
            if (isNew ? top < position : top + row.height <= position)
                position += growth;
            row.height += growth;
        } else {
            delete std::exchange(row.card, nullptr);
        }
        top += row.height + spacing;
        ++index;
    }
    if (madeCards)
        chainFocus();
    return position;
}

void LazyList::placeCards()
{
    int top = inset - verticalScrollBar()->value();
    for (const Row& row : m_rows) {
        if (row.card)
            row.card->setGeometry(inset, top, cardWidth(), row.height);
        top += row.height + spacing;
    }
}

void LazyList::chainFocus()
{
    QWidget* previous = this;
    for (const Row& row : m_rows) {
        for (QWidget* control : row.card ? row.card->findChildren<QWidget*>() : QList<QWidget*>()) {
            if ((control->focusPolicy() & Qt::TabFocus) != 0)
                setTabOrder(std::exchange(previous, control), control);
        }
    }
}

int LazyList::contentHeight() const
{
    int height = 2 * inset - spacing;
    for (const Row& row : m_rows)
        height += row.height + spacing;
    return height;
}

int LazyList::cardWidth() const
{
    // The scroll bar lies within the right inset, so that cards keep their width when it appears.
    return width() - 2 * inset;
}

} // namespace velisto
