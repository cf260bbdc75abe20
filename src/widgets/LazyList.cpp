#include "widgets/LazyList.h"

#include "base/Numbers.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace velisto {

namespace {

/// As many as a long step of scrolling lets go of.
constexpr std::size_t mostSpareCards = 4;

bool takesTab(const QWidget* control)
{
    return (control->focusPolicy() & Qt::TabFocus) != 0 && control->isEnabled() && control->isVisible();
}

} // namespace

LazyList::LazyList(const QString& title, Factory makeCard, const LazyListLook& look)
    : m_makeCard(std::move(makeCard))
    , m_look(look)
{
    setAccessibleName(title);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(Space::xl);
    viewport()->setAutoFillBackground(false);

    Motion::ui.applyTo(m_glide);
    m_glide.setStartValue(0.0);
    m_glide.setEndValue(1.0);
    // The goal is taken anew at each step, because the cards on the way turn out to have other heights.
    connect(&m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& share) {
        const double offset = std::lerp(m_glideStart, offsetShowingFollowed(m_glideStart), share.toDouble());
        verticalScrollBar()->setValue(rounded<int>(offset));
    });
    connect(&m_glide, &QVariantAnimation::finished, this, &LazyList::jumpToFollowed);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, &m_glide, &QVariantAnimation::stop);
    // However the keyboard comes to a control of a card, by Tab from outside, a click or a card's own doing: the
    // control comes into view, once its card has taken its new shape.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && viewport()->isAncestorOf(now))
            QTimer::singleShot(0, this, [this] {
                m_glide.stop();
                arrange();
                showKeyboardFocus();
            });
    });
}

void LazyList::setEnds(QWidget* header, QWidget* footer)
{
    m_header = header;
    m_footer = footer;
    header->setParent(viewport());
    footer->setParent(viewport());
}

void LazyList::setCount(qsizetype count)
{
    if (count == std::ssize(m_rows))
        return;
    const std::vector<Row> gone(m_rows.begin() + std::min<qsizetype>(count, std::ssize(m_rows)), m_rows.end());
    m_rows.resize(static_cast<size_t>(count), {nullptr, m_look.guessedHeight});
    for (const Row& row : gone)
        drop(row.card);
    arrange();
}

QWidget* LazyList::card(qsizetype index) const
{
    return index < std::ssize(m_rows) ? m_rows[index].card : nullptr;
}

void LazyList::follow(std::optional<qsizetype> index)
{
    if (std::exchange(m_followed, index) == index || !isVisible())
        return;
    m_glide.stop();
    m_glideStart = verticalScrollBar()->value();
    if (index)
        m_glide.start();
}

void LazyList::jumpToFollowed()
{
    m_glide.stop();
    // The first jump builds the cards, the second allows for their true heights.
    for (int jump = 0; jump < 2; ++jump)
        verticalScrollBar()->setValue(offsetShowingFollowed(verticalScrollBar()->value()));
}

void LazyList::showKeyboardFocus()
{
    const QWidget* control = window()->focusWidget();
    if (!viewport()->isAncestorOf(control))
        return;
    const auto* textBox = qobject_cast<const QTextEdit*>(control);
    const QRect spot = textBox ? textBox->cursorRect().translated(textBox->viewport()->pos()) : control->rect();
    const int offset = verticalScrollBar()->value();
    const int top = offset + control->mapTo(viewport(), spot.topLeft()).y();
    verticalScrollBar()->setValue(offsetShowing(top, top + spot.height(), offset));
}

QList<QWidget*> LazyList::controlsOf(const QWidget& card) const
{
    QList<QWidget*> controls = card.findChildren<QWidget*>();
    // The list of a picker is a child too, but in a window of its own.
    controls.removeIf(
        [&](const QWidget* child) { return (child->focusPolicy() & Qt::TabFocus) == 0 || !card.isAncestorOf(child); });
    return controls;
}

bool LazyList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        arrange();
    return QAbstractScrollArea::viewportEvent(event);
}

void LazyList::showEvent(QShowEvent* event)
{
    arrange();
    if (!event->spontaneous())
        jumpToFollowed();
}

void LazyList::scrollContentsBy(int dx, int dy)
{
    viewport()->scroll(dx, dy);
    arrange();
}

bool LazyList::focusNextPrevChild(bool next)
{
    QWidget* focused = window()->focusWidget();
    if (focused == this || viewport()->isAncestorOf(focused)) {
        if (QWidget* neighbour = neighbourOf(focused, next)) {
            neighbour->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // Out of the list, from its first or its last card, which always exist and so stand where Qt's chain expects them.
    return QAbstractScrollArea::focusNextPrevChild(next);
}

/// The control after or before `focused` in the order of the cards, whether or not its card exists yet.
QWidget* LazyList::neighbourOf(QWidget* focused, bool next)
{
    const auto count = std::ssize(m_rows);
    const auto holds = [&](const QWidget* card) { return card && card->isAncestorOf(focused); };
    const auto row = std::ranges::find_if(m_rows, [&](const Row& each) { return holds(each.card); });
    qsizetype index = row - m_rows.begin();
    if (index < count) {
        // Among all its controls: the one that has the keyboard may just have been disabled or hidden.
        const QList<QWidget*> controls = controlsOf(*row->card);
        const qsizetype place = std::ranges::find_if(controls, holds) - controls.begin();
        for (qsizetype other = place + (next ? 1 : -1);
             place < controls.size() && other >= 0 && other < controls.size(); other += next ? 1 : -1) {
            if (takesTab(controls[other]))
                return controls[other];
        }
    } else if (focused == this) {
        index = -1; // Before the first card.
    } else if (!holds(m_footer)) {
        return nullptr; // In the header, which Qt's chain goes through.
    }
    if (next && index == count)
        return nullptr; // From the footer on out of the list.
    for (index += next ? 1 : -1; index >= 0 && index < count; index += next ? 1 : -1) {
        if (const QList<QWidget*> stops = stopsOf(index); !stops.isEmpty())
            return next ? stops.first() : stops.last();
    }
    return next && m_footer && takesTab(m_footer) ? m_footer : nullptr;
}

QList<QWidget*> LazyList::stopsOf(qsizetype index)
{
    if (!m_rows[index].card) {
        // Scrolling to it makes it.
        m_glide.stop();
        const int top = topOf(index);
        verticalScrollBar()->setValue(offsetShowing(top, top + m_rows[index].height, verticalScrollBar()->value()));
    }
    QList<QWidget*> stops = m_rows[index].card ? controlsOf(*m_rows[index].card) : QList<QWidget*>();
    stops.removeIf([](const QWidget* control) { return !takesTab(control); });
    return stops;
}

void LazyList::arrange()
{
    // A hidden text box does not wrap its text, so it cannot be measured.
    if (m_arranging || !isVisible())
        return;
    const QScopedValueRollback arranging(m_arranging, true);
    QScrollBar& bar = *verticalScrollBar();
    const bool staysAtEnd = bar.value() > 0 && bar.value() == bar.maximum();
    bar.setPageStep(viewport()->height());
    // Measuring moves the end of the list, and with it a view that rests there.
    for (bool settled = false; !settled;) {
        const int offset = prepareCards(bar.value());
        bar.setMaximum(std::max(0, contentHeight() - viewport()->height()));
        bar.setValue(staysAtEnd ? bar.maximum() : offset);
        settled = bar.value() == offset;
    }
    placeWidgets();
    // A card may also show or make controls of its own, as an edit area.
    if (std::exchange(m_stopsChanged, false) || tabStops() != m_tabStops)
        orderTabStops();
}

int LazyList::prepareCards(int offset)
{
    bool madeCards = false;
    int top = topOf(0);
    int previousTop = 0;
    for (qsizetype index = 0; index < std::ssize(m_rows); ++index) {
        Row& row = m_rows[index];
        // The neighbours exist so that the Tab key finds them.
        const int nextHeight = index + 1 < std::ssize(m_rows) ? m_rows[index + 1].height : 0;
        // The first and the last always exist, so that Tab enters the list at its ends.
        const bool isNear =
            (top + row.height + m_look.gap + nextHeight > offset && previousTop < offset + viewport()->height())
            || index == 0 || index + 1 == std::ssize(m_rows);
        const bool isNew = isNear && !row.card;
        if (isNew) {
            row.card = makeCard(index);
            row.card->resize(cardWidth(), row.height);
            row.card->show();
            madeCards = true;
        }
        if (isNear || hasKeyboard(row.card)) {
            const int growth = measure(*row.card) - row.height;
            // What changes above the view must not push away what is being read.
            if (isNew ? top < offset : top + row.height <= offset)
                offset += growth;
            row.height += growth;
        } else {
            drop(std::exchange(row.card, nullptr));
        }
        previousTop = std::exchange(top, top + row.height + m_look.gap);
    }
    if (madeCards)
        m_stopsChanged = true;
    return offset;
}

QWidget* LazyList::makeCard(qsizetype index)
{
    if (m_spare.empty()) {
        QWidget* card = m_makeCard(index);
        card->setParent(viewport());
        return card;
    }
    QWidget* card = m_spare.back();
    m_spare.pop_back();
    m_reuse(*card, index);
    return card;
}

int LazyList::measure(QWidget& card) const
{
    // A card may arrange itself differently at another width.
    card.resize(cardWidth(), card.height());
    card.layout()->activate();
    return card.hasHeightForWidth() ? card.heightForWidth(cardWidth()) : card.sizeHint().height();
}

void LazyList::drop(QWidget* card)
{
    if (!card)
        return;
    // Qt would pass the keyboard on to a neighbour.
    if (hasKeyboard(card))
        setFocus();
    card->hide();
    if (m_reuse && m_spare.size() < mostSpareCards)
        m_spare.push_back(card);
    else
        card->deleteLater(); // It may be one of its own buttons that removes it.
}

void LazyList::placeWidgets()
{
    const int offset = verticalScrollBar()->value();
    if (m_header)
        m_header->setGeometry(m_look.inset, m_look.inset - offset, cardWidth(), m_header->heightForWidth(cardWidth()));
    int top = topOf(0) - offset;
    for (const Row& row : m_rows) {
        if (row.card)
            row.card->setGeometry(m_look.inset, top, cardWidth(), row.height);
        top += row.height + m_look.gap;
    }
    if (m_footer)
        m_footer->setGeometry({QPoint(m_look.inset, top), m_footer->sizeHint()});
}

QList<QWidget*> LazyList::tabStops() const
{
    QList<QWidget*> stops;
    for (const Row& row : m_rows) {
        if (row.card)
            stops += controlsOf(*row.card);
    }
    return stops;
}

/// Qt would go through the cards in the order in which they were made.
void LazyList::orderTabStops()
{
    m_tabStops = tabStops();
    QWidget* previous = this;
    for (QWidget* control : std::as_const(m_tabStops))
        setTabOrder(std::exchange(previous, control), control);
    if (m_footer)
        setTabOrder(previous, m_footer);
}

bool LazyList::hasKeyboard(const QWidget* card) const
{
    return card && card->isAncestorOf(window()->focusWidget());
}

int LazyList::cardWidth() const
{
    // Not the viewport's width, so that cards keep theirs when the scroll bar appears.
    return width() - 2 * m_look.inset;
}

int LazyList::topOf(qsizetype index) const
{
    int top = m_look.inset + (m_header ? m_header->heightForWidth(cardWidth()) + m_look.gap : 0);
    for (qsizetype above = 0; above < index; ++above)
        top += m_rows[above].height + m_look.gap;
    return top;
}

int LazyList::contentHeight() const
{
    return topOf(std::ssize(m_rows)) + (m_footer ? m_footer->sizeHint().height() : -m_look.gap) + m_look.inset;
}

/// The offset nearest to `from` that shows the span, or fills the view with it.
int LazyList::offsetShowing(int top, int bottom, int from) const
{
    const auto [lowest, highest] = std::minmax({top - Space::s, bottom + Space::s - viewport()->height()});
    return std::clamp(from, lowest, highest);
}

int LazyList::offsetShowingFollowed(int from) const
{
    if (!m_followed || *m_followed >= std::ssize(m_rows))
        return from;
    const int top = topOf(*m_followed);
    const int bottom = top + m_rows[*m_followed].height;
    return m_look.centres ? (top + bottom - viewport()->height()) / 2 : offsetShowing(top, bottom, from);
}

} // namespace velisto
