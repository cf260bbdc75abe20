/*
 * Shows one item of the session and turns its buttons into changes of the model or the draft.
 * Display goes through `refresh`: it takes a snapshot of the item and its circumstances, stops if
 * that equals the last one, and otherwise has the show methods bring the widgets in line with
 * `m_state`. Observing the model and the draft leads back to `refresh` after a change. The text
 * being written lives in the draft and not in the card, so the edit area can be deleted and made
 * again without losing it.
 */
#include "prompter/lektorat/LektoratCard.h"

#include "core/FormatTime.h"
#include "model/PrompterModel.h"
#include "prompter/lektorat/DiffText.h"
#include "prompter/lektorat/DraftEditor.h"
#include "prompter/lektorat/LengthIndicator.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/Painting.h"

#include <QApplication>
#include <QPainter>

namespace velisto {

namespace {

using Decision = LektoratSession::Decision;

constexpr double rejectedOpacity = 0.6;

Label* columnHead(const QString& title)
{
    return new Label(title, {.font = Typo::columnHead(), .tone = Palette::secondary});
}

/// Its height is only ever asked for at the width that it gets. A plain box would also measure its text at the width
/// of its title, and laying out text is what makes a card slow to appear.
class ColumnBox : public QWidget {
public:
    QSize sizeHint() const override { return layout()->sizeHint(); }
};

/// Columns that grow share the width equally, whatever they hold.
LayoutItem equalColumn(QLayout* content)
{
    auto* box = new ColumnBox;
    box->setLayout(content);
    // `Ignored` takes the content's width hint out of the reckoning; otherwise the wider content
    // could claim more room.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return growing(box);
}

QString decisionWord(Decision decision)
{
    if (decision == Decision::offen)
        return {};
    return decision == Decision::uebernommen ? "übernommen" : "verworfen";
}

QString accessibleTitle(const LektoratSession::Item& item)
{
    const LektoratInput& input = item.input;
    const QString title =
        "Abschnitt " + input.szene + ", " + formatTime(input.start) + " bis " + formatTime(input.ende);
    // An open item is handled apart because its decision word is empty and would leave a comma at
    // the end.
    return item.decision == Decision::offen ? title : title + ", " + decisionWord(item.decision);
}

/// What a screen reader says of a proposal: the text, and what changed as a sentence of its own.
QString spokenProposal(const QString& before, const QString& after)
{
    static constexpr QStringView sentenceEnds = u".!?…";
    const QString text = after.trimmed();
    // "Guten Abend" gets ". " before the summary, "Guten Abend!" only a space. The check for an
    // empty text must come first, since `back()` needs a character; the space that then leads is
    // trimmed below.
    const QString gap = text.isEmpty() || sentenceEnds.contains(text.back()) ? " " : ". ";
    return (text + gap + WordDiff::summary(before, after)).trimmed();
}

} // namespace

/// Fades the card towards the ground of the list, as if the card were drawn at a lower opacity. A graphics effect
/// would draw the whole card once more whenever the list scrolls.
class CardVeil : public QWidget {
public:
    explicit CardVeil(QWidget* card)
        : QWidget(card)
    {
        // The buttons of a rejected card lie under the veil and must still get their clicks, as
        // the proposal can be accepted or edited after all.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        // The veil covers with 1 − 0.6 = 0.4 of the ground's colour, which leaves 0.6 of the card.
        fillTranslucent(painter, rect(), faded(Palette::surface.on(this), 1 - rejectedOpacity));
    }
};

LektoratCard::LektoratCard(PrompterModel& model, LektoratDraft& draft, qsizetype index)
    : Card(nullptr, Palette::card, Palette::hairline, Radius::panel)
    , m_model(model)
    , m_draft(draft)
    , m_index(index)
    , m_ground(Radius::panel)
    , m_reason(new Label({}, {.font = Typo::italic(Typo::callout()), .tone = Palette::secondary, .fit = Fit::wrap}))
{
    setLayout(padded(column({makeHeading(), makeColumns(), m_reason, makeActions()}), Space::l));
    // The veil is in no layout, so `resizeEvent` has to keep it as large as the card.
    m_veil = new CardVeil(this);
    observe({&model, &draft}, this, [this] { refresh(); });
}

QLayout* LektoratCard::makeHeading()
{
    m_name = new Label({}, {.font = Typo::tag(), .tone = Palette::secondary, .fit = Fit::elideEnd});
    m_window = new Label({}, {.font = Typo::time(), .tone = Palette::accent});
    m_length = new LengthIndicator;
    m_badge = new IconLabel(Icon::check, {}, {.font = Typo::caption()});
    return row({m_name, m_window, m_length, Stretch{}, m_badge});
}

QLayout* LektoratCard::makeColumns()
{
    m_before = new DiffText("Vorher", WordDiff::Kind::removed);
    m_after = new DiffText("Neu", WordDiff::Kind::added);
    m_spinner = new Spinner;
    m_noProposal = new Label({}, {.font = Typo::callout(), .fit = Fit::wrap});
    m_rightColumn = column({columnHead("NEU"), m_after, row({m_spinner, growing(m_noProposal)}), Stretch{}}, Space::xs);
    QLayout* leftColumn = column({columnHead("VORHER"), m_before, Stretch{}}, Space::xs);
    return row({equalColumn(leftColumn), equalColumn(m_rightColumn)}, Space::l);
}

QWidget* LektoratCard::makeActions()
{
    const ButtonLook look{.size = ControlSize::small};
    m_edit = new Button("Von Hand anpassen", look, [this] { beginEditing(); });
    m_reject = new Button("Verwerfen", look, [this] { decide(&LektoratSession::reject); });
    m_accept = new Button("Übernehmen", look, [this] { decide(&LektoratSession::accept); });
    m_actions = boxed(row({Stretch{}, m_edit, m_reject, m_accept}));
    return m_actions;
}

// If the new item is not the one being edited, `refresh` also removes an edit area left from the
// old item. The draft keeps its text and id.
void LektoratCard::showItem(qsizetype index)
{
    m_index = index;
    refresh();
}

void LektoratCard::refresh()
{
    const std::optional<LektoratSession>& session = m_model.lektorat();
    if (!session || m_index >= session->items.size())
        return; // The panel is about to drop this card.
    const LektoratSession::Item& item = session->items[m_index];
    // Whatever the show methods read from the session must be part of this snapshot: a change that
    // it does not hold would be taken for no change and not be shown.
    const State state{item, session->budget(m_index), m_model.lektoratRunning(), m_draft.editingID() == item.input.id};
    if (std::exchange(m_state, state) == state)
        return;

    showHeading();
    showTexts();
    // An edit area that is already there is kept, so that a refresh in the middle of typing does
    // not replace the field and its cursor.
    if (state.editing && !m_editArea) {
        m_editArea = new DraftEditor(m_draft, item.input.szene, state.budget, [this] { acceptDraft(); });
        // Position 1 is right below the column head, where the hidden proposal would stand.
        m_rightColumn->insertWidget(1, m_editArea);
        m_editArea->show();
    }
    // This and the focus are looked up before the deletion, as afterwards nothing tells whether
    // the keyboard was in the edit area.
    const bool endsEditing = !state.editing && m_editArea;
    // The keyboard goes back to the button that opened the edit area.
    const bool hadKeyboard = endsEditing && m_editArea->isAncestorOf(QApplication::focusWidget());
    if (endsEditing)
        delete std::exchange(m_editArea, nullptr);
    // Has to come before the focus is handed back: it shows the row of buttons again, which was
    // hidden during editing.
    showDecision();
    if (hadKeyboard)
        m_edit->setFocus(Qt::OtherFocusReason);
}

void LektoratCard::paintEvent(QPaintEvent* /*event*/)
{
    const Tone outline = m_state.item.decision == Decision::uebernommen ? Palette::accent : Palette::hairline;
    QPainter painter(this);
    m_ground.paint(painter, rect(), Palette::card.on(this), outline.on(this), devicePixelRatioF());
}

void LektoratCard::resizeEvent(QResizeEvent* event)
{
    Card::resizeEvent(event);
    m_veil->setGeometry(rect());
}

void LektoratCard::showHeading()
{
    const LektoratInput& input = m_state.item.input;
    m_name->showText(input.szene.toUpper());
    m_window->setText(formatTime(input.start, true) + "–" + formatTime(input.ende, true));
    m_length->measure(m_state.item.currentText(), m_state.budget);
    setAccessibleName(accessibleTitle(m_state.item));
}

void LektoratCard::showTexts()
{
    const LektoratSession::Item& item = m_state.item;
    const QString& before = item.input.text;
    const std::optional<QString>& after = item.proposal();
    const QList<WordDiff::Part> parts = after ? WordDiff::diff(before, *after) : QList<WordDiff::Part>{{before}};
    m_before->showParts(parts, before);
    // Without a proposal, `m_after` keeps its former parts, but the next step hides it.
    if (after)
        m_after->showParts(parts, spokenProposal(before, *after));
    m_after->setVisible(after && !m_state.editing);

    const bool explains = !after && !m_state.editing;
    m_spinner->setVisible(explains && m_state.running && !item.fehler);
    // The first that applies wins: nothing while there is a proposal or an edit, then the item's
    // error, then "wartet …" during a run, then "kein Vorschlag".
    m_noProposal->showText(explains ? item.fehler.value_or(m_state.running ? "wartet …" : "kein Vorschlag") : "");
    m_noProposal->setTone(item.fehler ? Palette::warning : Palette::secondary);
    m_reason->showText(m_state.editing ? QString() : item.begruendung);
}

void LektoratCard::showDecision()
{
    const bool accepted = m_state.item.decision == Decision::uebernommen;
    const bool rejected = m_state.item.decision == Decision::verworfen;
    m_badge->showText(decisionWord(m_state.item.decision));
    m_badge->setIcon(accepted ? Icon::check : Icon::close);
    m_badge->setTone(accepted ? Palette::accent : Palette::secondary);
    update(); // The outline shows the decision.

    m_veil->raise(); // Above an edit area, too.
    m_veil->setVisible(rejected);

    m_actions->setVisible(!m_state.editing);
    m_reject->setEnabled(!rejected);
    // A rejected item can still be accepted, but one without a proposal cannot.
    m_accept->setEnabled(m_state.item.proposal() && !accepted);
}

void LektoratCard::decide(void (LektoratSession::*decision)(const QString&))
{
    m_model.editLektorat([&](LektoratSession& session) { (session.*decision)(m_state.item.input.id); });
}

void LektoratCard::beginEditing()
{
    // The text is set before the id, so that the draft already holds the right text when the id
    // opens the edit area.
    m_draft.text = m_state.item.currentText();
    m_draft.editingID = m_state.item.input.id;
    // Called directly because the edit area must exist before it can take the keyboard below.
    refresh();
    if (m_editArea)
        m_editArea->setFocus();
}

void LektoratCard::acceptDraft()
{
    // The session gets the text first; clearing the id afterwards closes the edit area.
    m_model.editLektorat([&](LektoratSession& session) { session.edit(m_state.item.input.id, m_draft.text()); });
    m_draft.editingID = {};
}

} // namespace velisto
