/*
 * Frames the list of sections with a header of commands and owns the draft on which both work.
 * Commands go to the draft, while the typing state goes from the list to the model. Changes of the
 * draft or the model come back through refresh(), which updates the header and the introduction.
 * The order of teardown matters, since the list refers to the draft held here.
 */
#include "prompter/editor/EditorView.h"

#include "model/PrompterModel.h"
#include "platform/desktop/Wording.h"
#include "prompter/editor/SectionList.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/PlainText.h"

#include <QShortcut>
#include <QShowEvent>

namespace velisto {

namespace {

constexpr int narrowHeader = 730; ///< Below this width the timing commands show as icons.

} // namespace

EditorView::EditorView(PrompterModel& model)
    : m_model(model)
    , m_draft(model)
    , m_introduction(new Label({}, {.font = Typo::callout(), .tone = Palette::secondary, .fit = Fit::wrap}))
    , m_list(new SectionList(m_draft, m_introduction))
{
    setLayout(column({makeHeader(), new Hairline, growing(m_list)}, 0));
    connect(m_list, &SectionList::typingChanged, this, [this](bool typing) { m_model.typing = typing; });
    // Observing starts after makeHeader(), because refresh() uses the header's widgets without a
    // check for null.
    observe({&model, &m_draft}, this, [this] { refresh(); });
}

EditorView::~EditorView()
{
    // The cards use the draft until they are gone, and a field commits its entry when it loses the keyboard.
    m_list->hide();
    // Left to Qt, the list would be deleted only after m_draft, since members are destroyed before
    // the base class deletes its children.
    delete m_list;
    // Reset after the list is gone, so that no late typingChanged() can switch it on again.
    m_model.typing = false;
}

QWidget* EditorView::makeHeader()
{
    // The selection is read at the moment of the click, not when the button is made. The −1 stands
    // for no selection, in which case refresh() disables the button.
    m_setStart =
        new Button("Ab hier", {.help = localWording("Start des gewählten Abschnitts auf die Filmzeit setzen (⌘[)")},
                   [this] { m_draft.setStart(m_draft.selected().value_or(-1)); });
    m_setEnd =
        new Button("Bis hier", {.help = localWording("Ende des gewählten Abschnitts auf die Filmzeit setzen (⌘])")},
                   [this] { m_draft.setEnd(m_draft.selected().value_or(-1)); });
    m_retime = new Button("Zeiten neu verteilen", {}, [this] { m_draft.retime(); });
    auto* discard = new Button("Verwerfen", {}, [this] { m_draft.discard(); });
    auto* save = new Button("Speichern", {.role = ButtonRole::prominent}, [this] { m_draft.save(); });
    // On macOS Qt::CTRL means the Command key, which is the ⌘ of the help texts.
    addShortcut(m_setStart, Qt::CTRL | Qt::Key_BracketLeft);
    addShortcut(m_setEnd, Qt::CTRL | Qt::Key_BracketRight);
    // Escape is limited to this window, so that another window or dialog of the program keeps its
    // own. The other keys work throughout the application.
    addShortcut(discard, Qt::Key_Escape, Qt::WindowShortcut);
    addShortcut(save, Qt::CTRL | Qt::Key_S);

    auto* heading = new Label("Sprechertext bearbeiten", {.font = Typo::headline(), .fit = Fit::elideEnd});
    auto* title =
        new Label(m_draft.title(), {.font = Typo::callout(), .tone = Palette::secondary, .fit = Fit::elideMiddle});
    m_problem = new IconLabel(Icon::warning, {},
                              {.font = Typo::callout(), .tone = Palette::warning, .fit = Fit::elideEnd, .lines = 2});
    QBoxLayout* commands =
        row({growing(column({heading, title}, 0)), m_setStart, m_setEnd, m_retime, Gap{Space::s}, discard, save});
    auto* header = new Surface(padded(column({commands, m_problem}), Space::l, Space::s), Palette::card);
    // The header adapts to the window's width and never sets it.
    header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return header;
}

/// A button's own shortcut would click a tenth of a second later, and take that later film time.
void EditorView::addShortcut(Button* button, const QKeySequence& keys, Qt::ShortcutContext context)
{
    // The keys go through click(), so they run the same handler as the mouse.
    auto* shortcut = new QShortcut(keys, this, button, &Button::click, context);
    // Holding the keys down acts once, not over and over.
    shortcut->setAutoRepeat(false);
}

void EditorView::refresh()
{
    m_problem->showText(m_draft.problem());
    // Both commands need a section to work on. The new distribution of times concerns the whole
    // script and stays available without one.
    m_setStart->setEnabled(m_draft.selected().has_value());
    m_setEnd->setEnabled(m_draft.selected().has_value());
    setHelp(m_retime, m_model.videoDuration() > 0
                          ? "Alle Zeiten aus der Textlänge berechnen und auf die Filmlänge verteilen"
                          : "Alle Zeiten aus der Textlänge neu berechnen, für eigene Texte ohne Film");
    m_introduction->setText(
        m_model.hasVideo()
            ? "Abschnitt anklicken: Der Film springt an seinen Anfang. Film laufen lassen (Leertaste außerhalb der Textfelder) und mit „Ab hier“ und „Bis hier“ die Filmzeit übernehmen."
            : "Text und Einsatzzeiten der Abschnitte in Sekunden ab Start. Unter jedem Feld steht, ob der Text bei ruhigem Sprechtempo in sein Zeitfenster passt.");
}

// A spontaneous event comes from the window system, as when a minimised window returns. The focus
// is then left where it was.
void EditorView::showEvent(QShowEvent* event)
{
    // With the keyboard on the list, the space bar plays the film.
    if (!event->spontaneous())
        m_list->setFocus();
}

void EditorView::resizeEvent(QResizeEvent*)
{
    // At a width of 730 the three timing commands show titles without icons, at 729 icons without
    // titles.
    const bool narrow = width() < narrowHeader;
    for (const auto& [button, icon] :
         {std::pair{m_setStart, Icon::setStart}, {m_setEnd, Icon::setEnd}, {m_retime, Icon::clock}}) {
        button->setIcon(narrow ? std::optional(icon) : std::nullopt);
        button->setIconOnly(narrow);
    }
}

} // namespace velisto
