/*
 * Shows an icon, a title with its value, and action buttons on one line, or the buttons below when
 * the line is too narrow. New state and a new width both lead to arrange(), since either can
 * change whether everything fits.
 */
#include "prompter/SetupRow.h"

#include "widgets/FlowLayout.h"
#include "widgets/Layouts.h"
#include "widgets/PlainText.h"

namespace velisto {

namespace {

constexpr int symbolSize = 24;

} // namespace

SetupRow::SetupRow(Icon symbol, const QString& title, std::initializer_list<QWidget*> actions)
    : Card(nullptr, Stage::panel, Stage::line)
    , m_symbol(symbol)
    , m_title(title)
    , m_icon(new IconView(symbol, Stage::upcoming, symbolSize))
    , m_value(new Label({}, {.fit = Fit::elideMiddle}))
    , m_actions(new FlowLayout(actions))
    , m_indented(row({m_actions}))
{
    auto* heading = new Label(title, {.font = Typo::headline(), .tone = Stage::text});
    m_label = row({m_icon, growing(column({heading, m_value}, Space::xs))}, Space::l);
    m_content = padded(row({growing(m_label), m_indented}), Space::l);
    setLayout(m_content);
}

void SetupRow::setState(const QString& value, bool done)
{
    setAccessibleName(m_title + ", " + value);
    m_icon->setIcon(done ? Icon::done : m_symbol);
    m_icon->setTone(done ? Palette::accent : Stage::upcoming);
    m_value->setText(value);
    m_value->setTone(done ? Stage::text : Stage::upcoming);
    // The label cuts a long value in the middle, so the help text carries it whole.
    setHelp(m_value, value);
    arrange();
}

void SetupRow::setCompact(bool compact)
{
    // The sides keep Space::l, because arrange() subtracts exactly that from the width.
    padded(m_content, Space::l, compact ? Space::s : Space::l);
}

void SetupRow::resizeEvent(QResizeEvent*)
{
    arrange();
}

void SetupRow::arrange()
{
    const int oneLine = m_label->sizeHint().width() + Space::l + m_actions->sizeHint().width();
    const bool fits = oneLine <= width() - 2 * Space::l;
    m_content->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Below the label the buttons are indented by the icon and its gap, so they line up with the
    // title.
    m_indented->setContentsMargins(fits ? 0 : symbolSize + Space::l, 0, 0, 0);
}

} // namespace velisto
