/*
 * Keeps two groups in one box layout and turns its direction between side by side and stacked
 * whenever the size or the contents change.
 */
#include "widgets/FoldingRow.h"

#include "widgets/Layouts.h"

#include <QEvent>

namespace velisto {

FoldingRow::FoldingRow(QLayout* first, QLayout* second)
    : m_first(first)
    , m_second(second)
    , m_both(row({first, second}))
{
    // The layout must not impose a minimum of its own; `minimumSizeHint()` says how narrow the row
    // may get.
    m_both->setSizeConstraint(QLayout::SetNoConstraint);
    setLayout(m_both);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize FoldingRow::minimumSizeHint() const
{
    return {std::max(m_first->minimumSize().width(), m_second->minimumSize().width()), m_both->minimumSize().height()};
}

bool FoldingRow::event(QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
        // The first group may give up half of what it can spare.
        const int first = (m_first->sizeHint().width() + m_first->minimumSize().width()) / 2;
        // With a first group of 300 that can shrink to 200, and a second of 180, the row needs 250
        // + 16 + 180 = 446. At 445 it folds.
        const bool fits = first + Space::l + m_second->sizeHint().width() <= width();
        m_both->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    }
    return QWidget::event(event);
}

} // namespace velisto
