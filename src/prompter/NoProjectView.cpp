/*
 * Lets the user create a project, open one, or reopen one of up to five recent ones. The buttons
 * hand the choice to ProjectActions or the model, and the view itself keeps just its widgets and
 * the list it showed last. A change of the model runs showRecent(), which rebuilds the rows only
 * if that list differs. A rebuild and a resize both end in fitSymbol(), which decides from the
 * height left over whether the symbol shows.
 */
#include "prompter/NoProjectView.h"

#include "base/Paths.h"
#include "model/ProjectActions.h"
#include "model/PrompterModel.h"
#include "platform/desktop/Wording.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/Theme.h"

namespace velisto {

namespace {

constexpr int mostRecentProjects = 5;
constexpr int listWidth = 360;
// fitSymbol() also takes this as the height that the hidden symbol would need again.
constexpr int symbolSize = 48;

/// A folder's name and that of its parent; the whole row is the button.
class RecentEntry : public Button {
public:
    RecentEntry(PrompterModel& model, const QString& folder)
        : Button({}, {.role = ButtonRole::borderless, .help = folder}, [&model, folder] { model.openProject(folder); })
    {
        // The button's own label is empty and the names sit in child labels, so a screen reader
        // needs this text.
        setAccessibleName("Projekt " + fileNameOf(folder) + " öffnen");
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* name = new Label(fileNameOf(folder), {.tone = Stage::text, .fit = Fit::elideMiddle});
        auto* parent = new Label(fileNameOf(folderOf(folder)), {.tone = Stage::upcoming, .fit = Fit::elideEnd});
        setLayout(padded(row({new IconView(Icon::folder, Stage::upcoming), name, growing(parent)}), Space::s, 0));
    }
};

QLayout* waysIn(PrompterModel& model)
{
    auto* create = new Button("Neues Projekt …",
                              {.role = ButtonRole::prominent,
                               .size = ControlSize::large,
                               .help = localWording("Projektordner anlegen, Video und Sprechertext wählen (⇧⌘N)")},
                              [&model] { ProjectActions::newProject(model); });
    auto* open = new Button(
        "Öffnen …",
        {.size = ControlSize::large, .help = localWording("Projektordner, Sprechertext oder Video öffnen (⌘O)")},
        [&model] { ProjectActions::open(model); });
    return row({Stretch{}, create, open, Stretch{}});
}

} // namespace

NoProjectView::NoProjectView(PrompterModel& model)
    : m_model(model)
    , m_symbol(new IconView(Icon::films, Stage::upcoming, symbolSize))
    , m_entries(column({}, 0))
{
    useStageScheme(this);
    auto* heading = new Label("Zuletzt benutzt", {.font = Typo::headline(), .tone = Stage::upcoming});
    heading->setIndent(Space::s);
    m_recent = boxed(column({Gap{Space::m}, heading, m_entries}, Space::xs));

    auto* title = new Label("Kein Projekt geöffnet",
                            {.font = Typo::title(QFont::Bold), .tone = Stage::text, .alignment = Qt::AlignCenter});
    auto* description =
        new Label("Video oder Sprechertext hierher ziehen", {.tone = Stage::upcoming, .alignment = Qt::AlignCenter});
    m_content =
        padded(column({{m_symbol, Qt::AlignHCenter}, title, description, Gap{Space::s}, waysIn(model), m_recent}), 0,
               Space::l);
    setLayout(column({centered(m_content, listWidth)}));
    // Comes last because showRecent() uses m_recent and m_content, which are unset until the lines
    // above have run.
    observe({&model}, this, [this] { showRecent(); });
}

void NoProjectView::resizeEvent(QResizeEvent*)
{
    fitSymbol();
}

void NoProjectView::showRecent()
{
    const QStringList folders = m_model.recent().mid(0, mostRecentProjects);
    m_recent->setVisible(!folders.isEmpty());
    // exchange() stores the new list and returns the old one. Equal lists keep their buttons, so
    // unrelated changes of the model do not rebuild the rows.
    if (std::exchange(m_listed, folders) == folders)
        return;
    qDeleteAll(m_recent->findChildren<Button*>());
    for (const QString& folder : folders) {
        auto* entry = new RecentEntry(m_model, folder);
        m_entries->addWidget(entry);
        // A layout leaves hidden widgets out of its size hint, and a new child counts as hidden
        // until it is shown. Without this, fitSymbol() below would measure the list too low.
        entry->show();
    }
    fitSymbol();
}

/// In a low window the symbol gives its room to the buttons and the list.
void NoProjectView::fitSymbol()
{
    // The size hint lacks a hidden symbol, so its share is added back. Say the spacing is 8, the
    // rest needs 300 and the view is 340 high: 300 + 56 is too much and the symbol stays hidden.
    // Compared with 300 alone it would come back, overflow, and vanish again at the next call.
    const int missing = m_symbol->isHidden() ? symbolSize + m_content->spacing() : 0;
    m_symbol->setVisible(m_content->sizeHint().height() + missing <= height());
}

} // namespace velisto
