/*
 * Builds the column of takes and keeps it in step with the model. refresh() swaps placeholder and
 * list, updates the footer and loads the selected take into the editor, while edits and button
 * presses go straight to the model or to ProjectActions. The footer's direction depends on both
 * the count's text and the width, so it is arranged after either changes.
 */
#include "prompter/takes/TakesSidebar.h"

#include "model/ProjectActions.h"
#include "model/PrompterModel.h"
#include "prompter/takes/TakeList.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/PlainText.h"
#include "widgets/Shapes.h"
#include "widgets/TextFields.h"

#include <QMenu>

namespace velisto {

namespace {

constexpr auto editorTitle = "Text des Takes";
constexpr int fewestEditorLines = 2;
constexpr int mostEditorLines = 6;
constexpr int editorShare = 5; ///< It takes at most a fifth of the column, so that a low window still shows the list.

} // namespace

// Members are initialised in the order of their declaration. makeEditor() and makeFooter() use
// m_list, m_text and m_count, which must therefore be declared before m_editor and m_footer. So
// must m_footerLayout: makeFooter() assigns it, and a later default initialiser would set it back
// to null.
TakesSidebar::TakesSidebar(PrompterModel& model)
    : m_model(model)
    , m_placeholder(new EmptyState(Icon::speaking, "Noch keine Takes",
                                   "Im Modus „Frei sprechen“ wird jedes Stück zwischen Start und Anhalten ein Take."))
    , m_list(new TakeList(model))
    , m_text(new TextArea(editorTitle, fewestEditorLines, mostEditorLines))
    , m_count(new Label({}, {.font = Typo::callout(), .tone = Palette::secondary}))
    , m_editor(makeEditor())
    , m_footer(makeFooter())
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // The footer adapts to the width, not the reverse.
    // In a low window the list gives way, not the footer.
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    m_placeholder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    QBoxLayout* parts = column({growing(m_placeholder), growing(m_list), m_editor, new Hairline, m_footer}, 0);
    setLayout(column({new Surface(parts)}));
    observe({&model}, this, [this] { refresh(); });
}

QWidget* TakesSidebar::makeEditor()
{
    setHelp(m_text, "Erkannten Text nachbessern; die Wortzeiten dieses Takes fallen dabei weg.");
    // The text goes to the take that refresh() last put in the field, whatever the model has
    // selected by then.
    connect(m_text, &TextArea::edited, this, [this](const QString& text) { m_model.setTakeText(m_edited, text); });
    // The field also loses the focus while the sidebar is being destroyed.
    connect(m_text, &TextArea::focusChanged, m_list, [&model = m_model, list = m_list](bool focused) {
        // The sidebar's own members are gone by the time its children are destroyed, so the model
        // and the list are captured directly. The list as context ends the connection together
        // with the list.
        model.typing = focused;
        list->setFollowsFilm(!focused);
    });
    auto* caption = new Label(editorTitle, {.font = Typo::caption(), .tone = Palette::secondary});
    return boxed(column({new Hairline, padded(column({caption, m_text}, Space::xs), Space::s)}, 0));
}

QWidget* TakesSidebar::makeFooter()
{
    auto* adopt = new Button("Als Sprechertext übernehmen …",
                             {.role = ButtonRole::prominent,
                              .size = ControlSize::small,
                              .help = "Aus den Takes einen Sprechertext machen und speichern"},
                             [this] { ProjectActions::adoptAsScript(m_model); });
    adopt->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The adopting button has to stay the second item, because arrangeFooter() reads its width
    // through itemAt(1).
    m_footerLayout = padded(row({growing(row({m_count, Stretch{}, makeMoreButton()}, 0)), adopt}), Space::s);
    return new Surface(m_footerLayout, Palette::bar);
}

QWidget* TakesSidebar::makeMoreButton()
{
    Button* more = iconButton("Weitere Aktionen", Icon::more, {},
                              "Alle Takes neu erkennen, exportieren oder lektorieren", ControlSize::small);
    auto* menu = new QMenu(more);
    menu->addAction("Alle Takes neu erkennen", this, [this] { m_model.retranscribeAll(); });
    menu->addAction("Takes exportieren …", this, [this] { ProjectActions::exportTakes(m_model); });
    QAction* lektorat = menu->addAction("Lektorat …", this, [this] { m_model.startLektorat(); });
    // Asked each time the menu opens, so refresh() need not keep track of it.
    connect(menu, &QMenu::aboutToShow, this, [this, lektorat] { lektorat->setEnabled(m_model.canLektorat()); });
    more->setMenu(menu);
    return more;
}

void TakesSidebar::refresh()
{
    const qsizetype count = m_model.book().takes.size();
    m_placeholder->setVisible(count == 0);
    m_list->setVisible(count > 0);
    m_footer->setEnabled(count > 0);
    m_count->setText(count == 1 ? "1 Take" : QString::number(count) + " Takes");
    // After the new count is set, since "9 Takes" and "10 Takes" differ in width.
    arrangeFooter();

    // Without a selected take the editor is hidden, and m_edited keeps its last value until
    // another take is shown. The id is set before the text, so that an edit finds the matching
    // take.
    const FreeTake* selected = m_model.book().find(m_model.selectedTakeID());
    m_editor->setVisible(selected != nullptr);
    if (selected) {
        m_edited = selected->id;
        m_text->showText(selected->text);
    }
}

/// Where one line is too narrow, the button goes below the count.
void TakesSidebar::arrangeFooter()
{
    // The count, the small icon button counted by its height, the spacing, the adopting button and
    // the margins at both sides. If they add up to 300, a column of 300 still keeps one line and
    // one of 299 stacks them.
    const int oneLine = m_count->sizeHint().width() + ControlHeight::small + m_footerLayout->spacing()
                        + m_footerLayout->itemAt(1)->sizeHint().width() + 2 * Space::s;
    m_footerLayout->setDirection(oneLine <= width() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void TakesSidebar::resizeEvent(QResizeEvent*)
{
    arrangeFooter();
    // A column 600 high allows the field 120. The height of a regular control is the least it
    // gets, however low the window.
    m_text->setMaximumHeight(std::max(height() / editorShare, ControlHeight::regular));
}

void TakesSidebar::hideEvent(QHideEvent*)
{
    // Giving up the focus runs the handler from makeEditor(), which ends the typing and lets the
    // list follow the film again.
    m_text->clearFocus();
}

} // namespace velisto
