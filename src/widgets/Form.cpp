/*
 * Builds settings forms: a `Form` stacks sections, and each section stacks a header, a card of
 * rows and a footer. The ways to add a row with a title or control all end in
 * `addRow(LayoutItem)`, which gives rows their padding and least height. It returns the row's box,
 * so a caller can hide a whole row, and the card then draws no line for it.
 */
#include "widgets/Form.h"

#include "widgets/Toggle.h"

#include <QLineEdit>
#include <QPainter>
#include <QSlider>

namespace velisto {
namespace {

constexpr int rowPadding = 6;
constexpr int fieldWidth = 260;
constexpr int readoutWidth = 52;

/// Draws a line between each two rows that are shown.
class RowsCard : public Card {
public:
    // The spacing of 1 is the gap in which the lines are drawn.
    RowsCard()
        : Card(column({}, 1))
    {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        Card::paintEvent(event);
        QPainter painter(this);
        for (const QWidget* row : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A row at y 41 gets its line at y 40. One at y 0 has nothing above it to be divided
            // from.
            if (!row->isHidden() && row->y() > 0)
                painter.fillRect(Space::m, row->y() - 1, width() - 2 * Space::m, 1, Palette::hairline.on(this));
        }
    }
};

} // namespace

FormSection::FormSection(const QString& header, const QString& footer)
    : m_header(new Label({}, {.font = Typo::headline()}))
    , m_card(new RowsCard)
    , m_footer(new Label({}, {.font = Typo::callout(), .tone = Palette::secondary, .fit = Fit::wrap}))
{
    m_header->setContentsMargins(Space::m, 0, Space::m, 0);
    m_footer->setContentsMargins(Space::m, 0, Space::m, 0);
    setLayout(column({m_header, m_card, m_footer}));
    setHeader(header);
    setFooter(footer);
}

QWidget* FormSection::addControl(QWidget* control)
{
    // The row's own label shows the title, which would otherwise appear twice.
    if (auto* toggle = qobject_cast<Toggle*>(control))
        toggle->hideTitle();
    // A control with a smaller maximum keeps it: 100 stays 100, while one without a limit gets
    // 260.
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QSlider*>(control))
        control->setFixedWidth(std::min(fieldWidth, control->maximumWidth()));
    // The accessible name is read once, here, so it must be set before the control is added.
    return addRow(makeTitle(control, control->accessibleName()), control);
}

QWidget* FormSection::addRow(const QString& title, LayoutItem content)
{
    return addRow(new Label(title), content);
}

QWidget* FormSection::addRow(Label* title, LayoutItem content)
{
    QBoxLayout* line = row({title, Stretch{}, content}, Space::m);
    // Item 1 is the gap between title and content. Without its stretch, content that stretches
    // gets all the spare room.
    if (content.stretch > 0)
        line->setStretch(1, 0);
    return addRow(line);
}

QWidget* FormSection::addRow(LayoutItem content)
{
    QBoxLayout* line = padded(row({content}), Space::m, rowPadding);
    // Rows with nothing but text become as high as rows with a regular control.
    line->addStrut(ControlHeight::regular);
    QWidget* box = boxed(line);
    m_card->layout()->addWidget(box);
    return box;
}

QWidget* FormSection::addSlider(const QString& title, QWidget* slider, Label* readout)
{
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    readout->setFixedWidth(readoutWidth);
    // 260 - 8 - 52 leaves 200, so that slider, gap and readout together are as wide as a field.
    slider->setFixedWidth(fieldWidth - Space::s - readoutWidth);
    return addRow(makeTitle(slider, title), row({slider, readout}));
}

Label* FormSection::makeTitle(QWidget* control, const QString& title)
{
    // A screen reader names the control by the label whose buddy it is. A drop-down has no other name on Linux than
    // its current entry.
    auto* label = new Label(title);
    label->setBuddy(control);
    return label;
}

void FormSection::addFooter(QWidget* footer)
{
    footer->setContentsMargins(m_footer->contentsMargins());
    layout()->addWidget(footer);
}

// The stretch stays last and takes up spare height, which keeps the sections at the top.
Form::Form()
    : m_sections(padded(column({Stretch{}}, Space::l + Space::xs), Space::l + Space::xs))
{
    setLayout(m_sections);
}

FormSection* Form::addSection(const QString& header, const QString& footer)
{
    auto* section = new FormSection(header, footer);
    addSection(section);
    return section;
}

void Form::addSection(FormSection* section)
{
    // Inserts before that stretch: the first section goes to index 0, the second to 1.
    m_sections->insertWidget(m_sections->count() - 1, section);
}

} // namespace velisto
