/*
 * Edits one section of the draft, which it finds by its index. Input goes from the fields to the
 * draft through type(), and the buttons call the draft with the same index. The way back is
 * refresh(), which writes the section into the fields; the card itself calls it only once, while
 * it is being built. Undo works on two levels: a field uses up its own steps first, then the key
 * goes to the draft.
 */
#include "prompter/editor/SectionCard.h"

#include "core/FormatTime.h"
#include "model/ScriptDraft.h"
#include "prompter/editor/TimeField.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"

#include <QKeyEvent>

namespace velisto {

namespace {

constexpr int nameWidth = 168;
constexpr int lowestTextBox = 80;
constexpr int mostTextLines = 16;
constexpr int narrowCard = 620; ///< Below this width the head has no room for all buttons.

Label* label(const QString& text)
{
    QFont font = Typo::columnHead();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return new Label(text.toUpper(), {.font = font, .tone = Palette::secondary});
}

bool hasOwnStep(const QObject* field, bool undo)
{
    // A field that is no line edit is taken for a text edit without a check, so the event filter
    // may only be installed on these two kinds.
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return undo ? line->isUndoAvailable() : line->isRedoAvailable();
    const QTextDocument* text = static_cast<const QTextEdit*>(field)->document();
    return undo ? text->isUndoAvailable() : text->isRedoAvailable();
}

} // namespace

SectionCard::SectionCard(ScriptDraft& draft, qsizetype index)
    : m_draft(draft)
    , m_index(index)
    , m_name(new TextField("Szene", "Name"))
    , m_start(new TimeField("Ab"))
    , m_end(new TimeField("Bis"))
    , m_text(new TextArea("Text", 1, mostTextLines))
    , m_fit(new Label({}, {.font = Typo::callout(), .fit = Fit::elideEnd}))
{
    makeButtons();
    m_name->setMaximumWidth(nameWidth);
    m_text->setFont(Typo::cardText());
    m_text->setMinimumHeight(lowestTextBox);
    m_head = row({label("Szene"), growing(m_name), label("Ab"), row({m_start, m_setStart}, Space::xs), label("Bis"),
                  row({m_end, m_setEnd}, Space::xs)});
    m_head->addStretch();
    m_head->addWidget(m_listButtons);
    m_foot = row({growing(m_fit)});
    setLayout(padded(column({m_head, m_text, m_foot}), Space::l));
    // The fields are filled before they are connected, so that their first contents cannot be
    // taken for typing.
    refresh();
    connectFields();
}

void SectionCard::makeButtons()
{
    m_setStart = iconButton(
        "Ab hier", Icon::setStart, [this] { m_draft.setStart(m_index); },
        "Ab hier: Start auf die laufende Filmzeit setzen");
    m_setEnd = iconButton(
        "Bis hier", Icon::setEnd, [this] { m_draft.setEnd(m_index); },
        "Bis hier: Ende auf die laufende Filmzeit setzen");
    // In the first card m_index − 1 would be −1, and in the last m_index + 1 would lie past the
    // end. refresh() disables the button in those cases.
    m_up = iconButton("Nach oben", Icon::arrowUp, [this] { m_draft.swap(m_index, m_index - 1); });
    m_down = iconButton("Nach unten", Icon::arrowDown, [this] { m_draft.swap(m_index, m_index + 1); });
    m_insert = iconButton("Abschnitt darunter einfügen", Icon::plus, [this] { m_draft.insert(m_index + 1); });
    m_remove = iconButton("Abschnitt löschen", Icon::trash, [this] { m_draft.remove(m_index); });
    m_remove->setTint(Palette::record);
    m_listButtons = boxed(row({m_up, m_down, m_insert, m_remove}, 0));
}

void SectionCard::connectFields()
{
    // Makes a handler for one member of Segment. The type of the value follows from the member, so
    // &Segment::start yields a handler that takes the type of start and passes it on to type()
    // with this card's index.
    const auto typesInto = [this]<typename Value>(Value Segment::*field) {
        return [this, field](const Value& value) { m_draft.type(m_index, field, value); };
    };
    connect(m_name, &TextField::edited, this, typesInto(&Segment::szene));
    connect(m_start, &TimeField::committed, this, typesInto(&Segment::start));
    connect(m_end, &TimeField::committed, this, typesInto(&Segment::ende));
    connect(m_text, &TextArea::edited, this, typesInto(&Segment::text));
    connect(m_text, &TextArea::focusChanged, this, &SectionCard::typingChanged);
    // The cursor also moves when refresh() writes new text. The test for focus lets only movements
    // in the field being used through.
    connect(m_text, &QTextEdit::cursorPositionChanged, this, [this] {
        if (m_text->hasFocus())
            emit caretMoved();
    });

    // The time fields hand over their value on commit, unlike the name and the text, which report
    // edits. With this signal the draft can call in a time that is still being entered.
    connect(&m_draft, &ScriptDraft::entriesWanted, m_start, &TimeField::commit);
    connect(&m_draft, &ScriptDraft::entriesWanted, m_end, &TimeField::commit);
    connect(&m_draft, &ScriptDraft::replaced, this, &SectionCard::forgetTyping);
    for (QWidget* field : std::initializer_list<QWidget*>{m_name, m_start, m_end, m_text})
        field->installEventFilter(this);
}

void SectionCard::refresh()
{
    const Script& sections = m_draft.sections();
    // The draft must hold a section at m_index whenever this runs.
    const Segment& section = sections[m_index];
    // An empty selection equals no index, so no card is marked then.
    const bool selected = m_draft.selected() == m_index;
    setFill(selected ? Palette::cardCurrent : Palette::card);
    setBorder(selected ? Palette::accent : Palette::hairline);
    setAccessibleName("Abschnitt " + section.szene + ", " + formatTime(section.start) + " bis "
                      + formatTime(section.ende));
    setAccessibleDescription(selected ? "ausgewählt" : "");

    m_name->showText(section.szene);
    m_start->showSeconds(section.start);
    m_end->showSeconds(section.ende);
    m_text->showText(section.text);
    const SpeakingFit fit = SpeakingFit::of(section);
    m_fit->setText(fit.description);
    m_fit->setTone(fit.fits ? Palette::secondary : Palette::warning);

    // Of three sections, the one at 0 can only move down and the one at 2 only up, as 2 + 1 < 3 is
    // false. A single section cannot be removed, so this button never empties the script.
    m_up->setEnabled(m_index > 0);
    m_down->setEnabled(m_index + 1 < sections.size());
    m_remove->setEnabled(sections.size() > 1);
}

QList<QWidget*> SectionCard::controls() const
{
    // The list buttons come after the text even when they stand in the head, so the order stays
    // the same at every width.
    return {m_name, m_start, m_setStart, m_end, m_setEnd, m_text, m_up, m_down, m_insert, m_remove};
}

// Runs when the draft has replaced its contents. Undo steps left in the fields would bring back
// text from before that.
void SectionCard::forgetTyping()
{
    m_text->document()->clearUndoRedoStacks();
    // QLineEdit drops its undo history in setText(), so the field is given its own text again. As
    // that also moves the cursor to the end, it is done only when there is a history to drop.
    if (m_name->isUndoAvailable() || m_name->isRedoAvailable())
        m_name->setText(m_name->text());
}

void SectionCard::mousePressEvent(QMouseEvent* event)
{
    m_draft.select(m_index);
    event->ignore(); // The list takes the keyboard.
}

void SectionCard::resizeEvent(QResizeEvent*)
{
    const bool narrow = width() < narrowCard;
    // Compares the wanted place with the present one and stops if they agree. At a width of 619
    // with the buttons still in the head, they move to the foot; the next resize below 620 then
    // changes nothing.
    if (narrow == (m_foot->indexOf(m_listButtons) >= 0))
        return;
    (narrow ? m_head : m_foot)->removeWidget(m_listButtons);
    (narrow ? m_foot : m_head)->addWidget(m_listButtons);
}

bool SectionCard::eventFilter(QObject* field, QEvent* event)
{
    // The filter sits on all four fields, but only focus in the text selects the section here.
    if (event->type() == QEvent::FocusIn && field == m_text) {
        // A focus that only comes back, after a menu or a hot key, must not pull the film back to this section.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
            m_draft.select(m_index);
    } else if (event->type() == QEvent::KeyPress) {
        // Qt's fields keep the undo keys to themselves, even when they have nothing to undo.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        // As long as the field has a step of its own, the key passes through to it. Once it has
        // none, the draft takes the step, and returning true keeps the key from the field.
        if ((undo || key->matches(QKeySequence::Redo)) && !hasOwnStep(field, undo)) {
            undo ? m_draft.undo() : m_draft.redo();
            return true;
        }
    }
    // False lets the field handle the event as usual, including the focus event that was only
    // observed above.
    return false;
}

} // namespace velisto
