/*
 * Shows the sections of the Fassung in a lazy list, or a hint in its place. A change in the model
 * leads to `refresh`, which refills the cards that exist, while `makeRow` builds further ones when
 * the list asks for them. Both go through `fill`, so a card shows the same state whichever way it
 * came about.
 */
#include "prompter/listen/FassungList.h"

#include "model/PrompterModel.h"
#include "prompter/listen/FassungRow.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/LazyList.h"

namespace velisto {

namespace {

constexpr LazyListLook rowsLook{.inset = 0, .gap = 0, .guessedHeight = 72, .centres = true};

} // namespace

FassungList::FassungList(PrompterModel& model)
    : m_model(model)
    , m_list(new LazyList("Abschnitte", std::bind_front(&FassungList::makeRow, this), rowsLook))
    , m_empty(new EmptyState(
          Icon::headphones, "Noch nichts zum Abhören",
          "Lade einen Sprechertext und nimm ihn auf, oder sprich frei. Dann stehen hier die Abschnitte mit ihren Aufnahmen."))
{
    // However long the script is, the list asks for no more than one row's height.
    m_list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_list->setMinimumHeight(2 * ControlHeight::large);
    m_list->setFocusPolicy(Qt::NoFocus);
    setLayout(column({m_list, m_empty}));
    observe({&model, &model.fassung}, this, [this] { refresh(); });
}

QWidget* FassungList::makeRow(qsizetype index) const
{
    auto* row = new FassungRow(m_model);
    fill(*row, index);
    return row;
}

void FassungList::fill(FassungRow& row, qsizetype index) const
{
    // The list may scroll before it has heard that there are fewer rows.
    const FassungModel& fassung = m_model.fassung;
    row.setState({fassung.rows().value(index), m_model.retakeBlocker(), fassung.playingRow() == index});
}

void FassungList::refresh()
{
    const FassungModel& fassung = m_model.fassung;
    const qsizetype count = fassung.rows().size();
    // While work is going on, the list stays even without rows, so the hint does not flash up.
    const bool empty = count == 0 && !fassung.working();
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);

    for (qsizetype index = 0; index < count; ++index) {
        // Null where the row has no card; `makeRow` fills that one later.
        if (auto* row = static_cast<FassungRow*>(m_list->card(index)))
            fill(*row, index);
    }
    m_list->setCount(count);
    m_list->follow(fassung.playingRow());
    // Stores the new count and compares the old one: 0 to 12 rows jumps, a changed text among 12
    // rows does not.
    if (std::exchange(m_count, count) != count)
        m_list->jumpToFollowed();
}

} // namespace velisto
