#include "prompter/editor/SectionList.h"

#include "model/ScriptDraft.h"
#include "prompter/editor/SectionCard.h"
#include "widgets/Button.h"

namespace velisto {

namespace {

constexpr LazyListLook cardsLook{.gap = Space::l, .guessedHeight = 172};

} // namespace

SectionList::SectionList(ScriptDraft& draft, QWidget* introduction)
    : LazyList("Abschnitte", std::bind_front(&SectionList::makeCard, this), cardsLook)
    , m_draft(draft)
{
    setFocusPolicy(Qt::TabFocus);
    setEnds(introduction, new Button("Abschnitt anhängen", {.icon = Icon::plus},
                                     [&draft] { draft.insert(draft.sections().size()); }));

    // At once, so that no card is left to act on an index that is gone.
    connect(&draft, &ScriptDraft::replaced, this, &SectionList::refresh);
    observe({&draft}, this, [this] { refresh(); });
}

QWidget* SectionList::makeCard(qsizetype index)
{
    auto* made = new SectionCard(m_draft, index);
    connect(made, &SectionCard::typingChanged, this, &SectionList::typingChanged);
    connect(made, &SectionCard::caretMoved, this, &LazyList::showKeyboardFocus, Qt::QueuedConnection);
    return made;
}

void SectionList::refresh()
{
    for (qsizetype index = 0; index < m_draft.sections().size(); ++index) {
        if (auto* shown = static_cast<SectionCard*>(card(index)))
            shown->refresh();
    }
    setCount(m_draft.sections().size());
    follow(m_draft.selected());
}

QList<QWidget*> SectionList::controlsOf(const QWidget& card) const
{
    return static_cast<const SectionCard&>(card).controls();
}

/// A click beside the fields ends the typing; one on a button does not.
void SectionList::mousePressEvent(QMouseEvent*)
{
    setFocus();
}

} // namespace velisto
