/*
 * Shows one row of the Fassung and passes what the speaker does with it on to the model.
 * `setState` is the way in: it stores the row and updates the controls, and the handlers read
 * `m_state` only when they run, so they act on the row shown at that moment. Editing runs beside
 * this, between `beginEditing` and `endEditing`, with its own copy of the row in `m_edited`. That
 * copy also tells whether an edit is open, and `m_model.typing` is kept in step with it.
 */
#include "prompter/listen/FassungRow.h"

#include "core/FormatTime.h"
#include "model/PrompterModel.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/Picker.h"
#include "widgets/PlainText.h"
#include "widgets/TextFields.h"

#include <QMouseEvent>

namespace velisto {

namespace {

constexpr int timeWidth = 56;
constexpr int takesWidth = 204; // Holds "Neueste (…)", so that the pickers of all rows line up.
constexpr int stackActionsBelow = 720;
constexpr int mostEditorLines = 6;

constexpr auto noText = "Ohne Text";
constexpr auto pendingText = "Kommt gleich in die Fassung …";

} // namespace

FassungRow::FassungRow(PrompterModel& model)
    : Surface(nullptr, Palette::clear)
    , m_model(model)
{
    m_time = new Button({}, {.role = ButtonRole::link, .help = "Fassung ab hier abspielen"},
                        [this] { m_model.fassung.playFrom(m_state.row); });
    m_time->setFont(Typo::rowTime());
    m_time->setMinimumWidth(timeWidth);

    setLayout(
        padded(row({column({m_time, Stretch{}}), growing(buildText()), column({buildActions(), Stretch{}})}, Space::l),
               Space::l, Space::s));
}

// The editor is a child and dies after this body. Losing the focus then would call `endEditing` on
// a row that is half gone, so its signals are cut first. `endEditing` no longer runs, which is why
// `typing` is reset here; what was typed is not saved.
FassungRow::~FassungRow()
{
    if (m_edited) {
        m_editor->disconnect(this);
        m_model.typing = false;
    }
}

QLayout* FassungRow::buildText()
{
    m_title = new Label({}, {.font = Typo::columnHead(), .fit = Fit::elideEnd});
    m_text = new Label({}, {.fit = Fit::wrap, .alignment = Qt::AlignLeft | Qt::AlignTop});
    // Title and first line sit on the baselines of the time and the pencil beside them.
    m_title->setFixedHeight(m_time->sizeHint().height());
    // Half of the height that the font leaves free in a small control: a control of 24 and a font
    // of 16, say, give 4 pixels above the first line.
    m_text->setContentsMargins(0, (ControlHeight::small - m_text->fontMetrics().height()) / 2, 0, 0);
    setHelp(m_text, "Doppelklick: Text korrigieren");
    Button* const pencil = iconButton(
        "Text ändern", Icon::pencil, [this] { beginEditing(); }, "Text korrigieren; die Aufnahme bleibt, wie sie ist",
        ControlSize::small);
    pencil->setTint(Palette::secondary);

    m_reading = boxed(row({growing(m_text), {pencil, Qt::AlignTop}}));
    m_textColumn = column({m_title, m_reading, Stretch{}}, 0);
    return m_textColumn;
}

QLayout* FassungRow::buildActions()
{
    m_takes = new Picker("Aufnahme");
    m_takes->setFixedWidth(takesWidth);
    setHelp(m_takes, "Welche Aufnahme dieser Abschnitt in der Fassung nutzt");
    // The picker already shows the new choice when this runs. If no work has started, `showTakes`
    // sets it back to what `m_state` holds.
    connect(m_takes, &Picker::chosen, this, [this](const QVariant& file) {
        m_model.fassung.choose(file.toString(), m_state.row, m_model);
        if (!m_model.fassung.working()) // It could not be saved.
            showTakes();
    });

    m_noTake = new Label("Keine Aufnahme", {.tone = Palette::warning, .alignment = Qt::AlignRight | Qt::AlignVCenter});
    m_noTake->setFixedSize(takesWidth, ControlHeight::regular);

    m_pending = new Label(pendingText, {.font = Typo::caption(), .tone = Palette::secondary});
    m_pending->hide();

    m_retake = new Button("Neu aufnehmen", {}, [this] { m_model.retakeFromListening(m_state.row); });

    m_actions = row({column({m_takes, m_pending}, 0), m_noTake, {m_retake, Qt::AlignRight}});
    return m_actions;
}

// Writes to the labels and never to `m_editor`, so an open edit survives an update. The comparison
// covers the whole state, blocker and playing flag included; a new field in `State` takes part by
// itself.
void FassungRow::setState(const State& state)
{
    if (state == m_state)
        return;
    m_state = state;
    const Fassung::Row& row = state.row;
    setAccessibleName(row.title + ", " + formatTime(row.start));
    setFill(state.playing ? Tone(Stage::panel) : Palette::clear);
    m_time->setTitle(formatTime(row.start, true));
    m_title->setText(row.title);
    m_title->setTone(state.playing ? Palette::accent : Palette::secondary);
    m_text->setText(row.text.isEmpty() ? noText : row.text);
    // The tone follows the take, not the text: a section without a pick is dimmed even if it has
    // text.
    m_text->setTone(row.pick.isEmpty() ? Palette::secondary : Palette::text);
    showTakes();
    showRetake();
}

void FassungRow::showTakes()
{
    const Fassung::Row& row = m_state.row;
    m_takes->setVisible(!row.options.isEmpty());
    // A free take without options shows neither the picker nor this label.
    m_noTake->setVisible(row.options.isEmpty() && !row.freeID);
    if (row.options.isEmpty())
        return;
    // The first option lends its label to the entry "Neueste", so the order of the options
    // matters: "B", "A" gives "Neueste (B)", a divider, "B", "A". "Neueste" carries an empty file
    // name, which is also what `choose` receives for it.
    QList<Picker::Entry> entries{{"Neueste (" + row.options.first().label + ")", ""}, Picker::Entry::divider()};
    for (const Fassung::Option& option : row.options)
        entries.append({option.label, option.file});
    m_takes->setEntries(entries);
    // `pick` may be set without the speaker having chosen it. Then the empty value selects
    // "Neueste" and not the take by its own name.
    m_takes->setValue(row.chosen ? row.pick : "");
    m_pending->setVisible(row.pending);
    m_takes->setAccessibleDescription(row.pending ? pendingText : QString());
}

// The blocker counts for sections only. A free take can be spoken again whatever it says, so
// `free` is asked first in both places.
void FassungRow::showRetake()
{
    const bool free = m_state.row.freeID.has_value();
    m_retake->setEnabled(free || m_state.blocker.isEmpty());
    if (free)
        setHelp(m_retake, "An den Start des Takes springen; der nächste Take ersetzt ihn");
    else if (m_state.blocker.isEmpty())
        setHelp(m_retake, "Nur diesen Abschnitt neu sprechen; die Aufnahme hält am Ende von selbst an");
    else
        setHelp(m_retake, m_state.blocker);
}

void FassungRow::resizeEvent(QResizeEvent*)
{
    // Below the limit the button moves under the picker and leaves the text more width: 719 stacks
    // them, 720 puts them side by side.
    m_actions->setDirection(width() < stackActionsBelow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void FassungRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (childAt(event->pos()) == m_text)
        beginEditing();
}

// Swaps the reading view for the editor in the same place of the column. The editor and its
// connections are made once and used again for later edits, so nothing here may connect a second
// time.
void FassungRow::beginEditing()
{
    if (!m_editor) {
        m_editor = new TextArea({}, 1, mostEditorLines, noText);
        m_editor->setSubmitsOnReturn(true);
        setHelp(m_editor, "Return speichert, Escape verwirft; die Aufnahme bleibt, wie sie ist");
        connect(m_editor, &TextArea::submitted, this, [this] { endEditing(true); });
        connect(m_editor, &TextArea::cancelled, this, [this] { endEditing(false); });
        // Leaving the field saves just as Return does; only Escape discards.
        connect(m_editor, &TextArea::focusChanged, this, [this](bool focused) {
            if (!focused)
                endEditing(true);
        });
        m_textColumn->insertWidget(m_textColumn->indexOf(m_reading), m_editor);
    }
    // A copy, because `setState` may replace `m_state` while the speaker types. The text is later
    // saved against the row it was written for.
    m_edited = m_state.row;
    m_editor->setAccessibleName("Text von " + m_edited->title);
    m_editor->showText(m_edited->text);
    m_editor->moveCursor(QTextCursor::End);
    m_reading->hide();
    m_editor->show();
    m_editor->setFocus();
    m_model.typing = true; // After `setFocus`, which ends the typing in another row.
}

// Ends the edit once, however many signals ask for it. `clearFocus` below makes the editor report
// the lost focus, which calls this again with `keep` set. By then `m_edited` is empty and the
// second call returns; otherwise Escape would save after all.
void FassungRow::endEditing(bool keep)
{
    const std::optional<Fassung::Row> edited = std::exchange(m_edited, std::nullopt);
    if (!edited)
        return;
    if (keep)
        m_model.fassung.setText(m_editor->text(), *edited, m_model);
    m_editor->clearFocus(); // Hiding would pass the keyboard on to the next control.
    m_editor->hide();
    m_reading->show();
    m_model.typing = false;
}

} // namespace velisto
