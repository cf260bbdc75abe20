#include "prompter/editor/SectionList.h"

#include "base/Numbers.h"
#include "model/ScriptDraft.h"
#include "prompter/editor/SectionCard.h"
#include "widgets/Button.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextEdit>

namespace velisto {

namespace {

constexpr int gap = Space::l; ///< Around and between the items.
constexpr int guessedCardHeight = 172;

} // namespace

SectionList::SectionList(ScriptDraft& draft, QWidget* introduction)
    : m_draft(draft)
    , m_introduction(introduction)
    , m_append(
          new Button("Abschnitt anhängen", {.icon = Icon::plus}, [&draft] { draft.insert(draft.sections().size()); }))
    , m_followed(draft.selected())
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::TabFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(Space::xl);
    viewport()->setAutoFillBackground(false);
    m_introduction->setParent(viewport());
    m_append->setParent(viewport());

    Motion::ui.applyTo(m_glide);
    m_glide.setStartValue(0.0);
    m_glide.setEndValue(1.0);
    // The goal is taken anew at each step, because the cards on the way turn out to have other heights.
    connect(&m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& share) {
        const double offset = std::lerp(m_glideStart, offsetShowingSelection(m_glideStart), share.toDouble());
        verticalScrollBar()->setValue(rounded<int>(offset));
    });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, &m_glide, &QVariantAnimation::stop);

    // At once, so that no card is left to act on an index that is gone.
    connect(&draft, &ScriptDraft::replaced, this, &SectionList::refresh);
    observe({&draft}, this, [this] { refresh(); });
}

void SectionList::refresh()
{
    const qsizetype count = m_draft.sections().size();
    dropCards([count](qsizetype index) { return index >= count; });
    for (const auto& [index, card] : m_cards)
        card->refresh();
    if (std::cmp_not_equal(m_heights.size(), count)) {
        m_heights.resize(count, guessedCardHeight);
        arrange();
    }
    if (std::exchange(m_followed, m_draft.selected()) != m_draft.selected())
        glideToSelection();
}

void SectionList::dropCards(const std::function<bool(qsizetype)>& unwanted)
{
    std::erase_if(m_cards, [&](const auto& entry) {
        const auto& [index, card] = entry;
        if (!unwanted(index))
            return false;
        // Qt would pass the keyboard on to a neighbour, which would select that.
        if (card->isAncestorOf(focusWidget()))
            setFocus();
        card->hide();
        card->deleteLater();
        return true;
    });
}

bool SectionList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        arrange();
    return QAbstractScrollArea::viewportEvent(event);
}

/// A click beside the fields ends the typing; one on a button does not.
void SectionList::mousePressEvent(QMouseEvent*)
{
    setFocus();
}

void SectionList::showEvent(QShowEvent* event)
{
    arrange();
    if (event->spontaneous())
        return;
    // The first jump builds the card, the second allows for its true height.
    for (int jump = 0; jump < 2; ++jump)
        verticalScrollBar()->setValue(offsetShowingSelection(verticalScrollBar()->value()));
}

void SectionList::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    arrange();
}

bool SectionList::focusNextPrevChild(bool next)
{
    const bool moved = QAbstractScrollArea::focusNextPrevChild(next);
    m_glide.stop();
    showKeyboardFocus();
    return moved;
}

void SectionList::arrange()
{
    // A hidden text box does not wrap its text, so it cannot be measured.
    if (m_arranging || !isVisible())
        return;
    const QScopedValueRollback arranging(m_arranging, true);
    sumHeights();
    const int offset = buildCardsInView();
    sumHeights();
    verticalScrollBar()->setValue(offset);
    placeWidgets();
    orderTabStops();
}

void SectionList::sumHeights()
{
    m_tops.assign(1, gap + m_introduction->heightForWidth(viewport()->width() - 2 * gap) + gap);
    for (const int height : m_heights)
        m_tops.push_back(m_tops.back() + height + gap);
    verticalScrollBar()->setRange(0, m_tops.back() + m_append->sizeHint().height() + gap - viewport()->height());
    verticalScrollBar()->setPageStep(viewport()->height());
}

/// Returns the scroll offset at which what is in view stays in its place.
int SectionList::buildCardsInView()
{
    int offset = verticalScrollBar()->value();
    const qsizetype firstInView = indexAt(offset);
    const qsizetype first = std::max<qsizetype>(firstInView - 1, 0);
    qsizetype end = first;
    for (int top = m_tops[first]; std::cmp_less(end, m_heights.size());) {
        const int height = measure(cardAt(end));
        if (end < firstInView)
            offset += height - m_heights[end];
        m_heights[end++] = height;
        if (top > offset + viewport()->height())
            break;
        top += height + gap;
    }
    dropCards([&](qsizetype index) {
        return (index < first || index >= end) && !m_cards.at(index)->isAncestorOf(focusWidget());
    });
    return offset;
}

SectionCard& SectionList::cardAt(qsizetype index)
{
    SectionCard*& card = m_cards[index];
    if (!card) {
        card = new SectionCard(m_draft, index);
        card->setParent(viewport());
        card->resize(viewport()->width() - 2 * gap, m_heights[index]);
        card->show();
        connect(card, &SectionCard::typingChanged, this, &SectionList::typingChanged);
        connect(card, &SectionCard::caretMoved, this, &SectionList::showKeyboardFocus, Qt::QueuedConnection);
        m_tabStopsOrdered = false;
    }
    return *card;
}

qsizetype SectionList::indexAt(int place) const
{
    const auto below = std::upper_bound(m_tops.begin() + 1, m_tops.end() - 1, place);
    return below - m_tops.begin() - 1;
}

int SectionList::measure(SectionCard& card) const
{
    card.resize(viewport()->width() - 2 * gap, card.height());
    card.layout()->activate();
    return card.sizeHint().height();
}

void SectionList::placeWidgets()
{
    const int offset = verticalScrollBar()->value();
    const int width = viewport()->width() - 2 * gap;
    m_introduction->setGeometry(gap, gap - offset, width, m_tops.front() - 2 * gap);
    for (const auto& [index, card] : m_cards)
        card->setGeometry(gap, m_tops[index] - offset, width, m_heights[index]);
    m_append->setGeometry({QPoint(gap, m_tops.back() - offset), m_append->sizeHint()});
}

/// Qt would go through the cards in the order in which they were made.
void SectionList::orderTabStops()
{
    if (std::exchange(m_tabStopsOrdered, true))
        return;
    QWidget* previous = this;
    for (const auto& [index, card] : m_cards) {
        for (QWidget* control : card->controls())
            setTabOrder(std::exchange(previous, control), control);
    }
    setTabOrder(previous, m_append);
}

/// The offset nearest to `from` that shows the span, or fills the view with it.
int SectionList::offsetShowing(int top, int bottom, int from) const
{
    const auto [lowest, highest] = std::minmax({top - Space::s, bottom + Space::s - viewport()->height()});
    return std::clamp(from, lowest, highest);
}

int SectionList::offsetShowingSelection(int from) const
{
    if (!m_followed || *m_followed + 1 >= std::ssize(m_tops))
        return from;
    return offsetShowing(m_tops[*m_followed], m_tops[*m_followed + 1] - gap, from);
}

void SectionList::glideToSelection()
{
    m_glide.stop();
    m_glideStart = verticalScrollBar()->value();
    m_glide.start();
}

void SectionList::showKeyboardFocus()
{
    const QWidget* control = focusWidget();
    if (!viewport()->isAncestorOf(control))
        return;
    const auto* textBox = qobject_cast<const QTextEdit*>(control);
    const QRect spot = textBox ? textBox->cursorRect().translated(textBox->viewport()->pos()) : control->rect();
    const int offset = verticalScrollBar()->value();
    const int top = offset + control->mapTo(viewport(), spot.topLeft()).y();
    verticalScrollBar()->setValue(offsetShowing(top, top + spot.height(), offset));
}

} // namespace velisto
