/*
 * Builds the bar of controls in three groups and keeps them in step with the model. A click either
 * calls the model directly or changes one of its properties through a binding; the buttons hold no
 * state of their own that the model would have to ask for. Changes come back through refresh(),
 * which sets what is enabled, rewrites the help texts that depend on state and ends with the play
 * button. The constructor builds the groups before it starts to observe, since refresh() uses
 * their widgets without a check for null.
 */
#include "prompter/PrompterToolbar.h"

#include "platform/desktop/Wording.h"
#include "prompter/menus/DisplayItems.h"
#include "prompter/recording/RecordButton.h"
#include "widgets/Bindings.h"
#include "widgets/Layouts.h"
#include "widgets/PlainText.h"

#include <QMenu>

namespace velisto {
namespace {

constexpr int widthForTitles = 740;
constexpr int buttonGap = Space::xs;

/// A help text that ends by naming a global hot key.
QString withHotKey(const char* beginning, const char* key)
{
    // The beginning opens the bracket and the key closes it, so both halves must be written to
    // match: "5 s vor (→, " and "→)" join to "5 s vor (→, ⌃⌥→)" before localWording() adapts each
    // piece.
    return localWording(beginning) + localWording("⌃⌥") + localWording(key);
}

} // namespace

PrompterToolbar::PrompterToolbar(PrompterModel& model)
    : Surface(nullptr, Palette::bar)
    , m_model(model)
{
    // The group is kept as one widget, so that refresh() can enable or disable its buttons with a
    // single call.
    m_transport = boxed(makeTransport());
    // Both sides grow alike, which keeps the modes in the middle for as long as there is room.
    QBoxLayout* line = row({growing(m_transport), makeModes(), growing(boxed(makeActions()))});
    line->setContentsMargins(Space::s, Space::xs, Space::s, Space::s);
    setLayout(column({line, new Hairline}, 0));
    observe({&model}, this, [this] { refresh(); });
}

QLayout* PrompterToolbar::makeTransport()
{
    // The inner function copies the number of seconds, because it runs long after this call has
    // returned. Negative seconds skip back.
    const auto skipBy = [this](double seconds) { return [this, seconds] { m_model.skip(seconds); }; };
    m_play = iconButton("Start", Icon::play, [this] { m_model.spaceBar(); });
    Button* rewind = iconButton(
        "Auf Anfang", Icon::rewind, [this] { m_model.rewind(); },
        withHotKey("Auf Anfang: Filmzeit auf 0:00 (⌘0, ", "R)"));
    Button* back = iconButton("5 s zurück", Icon::skipBack, skipBy(-PrompterModel::skipSeconds),
                              withHotKey("5 s zurück (←, ", "←)"));
    Button* forward =
        iconButton("5 s vor", Icon::skipForward, skipBy(PrompterModel::skipSeconds), withHotKey("5 s vor (→, ", "→)"));
    return row({m_play, rewind, back, forward, Stretch{}}, buttonGap);
}

QLayout* PrompterToolbar::makeModes()
{
    m_mode =
        bound(new SegmentedControl("Modus", {{"Vom Skript lesen", Icon::script}, {"Frei sprechen", Icon::speaking}}),
              m_model.mode);
    setHelp(m_mode, localWording("Vom Skript lesen (⌘1) oder Frei sprechen (⌘2)"));
    m_listen =
        bound(new Button("Abhören", {.role = ButtonRole::borderless, .icon = Icon::headphones}), m_model.listening);
    return row({m_mode, m_listen}, buttonGap);
}

QLayout* PrompterToolbar::makeActions()
{
    m_record = new RecordButton(m_model);
    m_edit = iconButton(
        "Sprechertext bearbeiten", Icon::pencil, [this] { m_model.beginEditing(); },
        localWording("Sprechertext bearbeiten (⌘E)"));
    m_takes = bound(iconButton("Takeliste", Icon::sidebar), m_model.showTakes);
    return row({Stretch{}, m_record, Gap{Space::xs}, m_edit, makeDisplayMenu(), m_takes}, buttonGap);
}

Button* PrompterToolbar::makeDisplayMenu()
{
    // The button gets no action of its own, since its work is to open the menu attached below.
    Button* button = iconButton("Darstellung", Icon::textSize, {},
                                localWording("Schrift, Spiegeln, Tempo, Schwebend und Deckkraft (⌘+, ⌘−)"));
    // With the button as its parent the menu is deleted together with it.
    auto* menu = new QMenu(button);
    DisplayItems::addTo(menu, m_model, false);
    menu->addSeparator();
    DisplayItems::addTimelineTo(menu, m_model, false);
    button->setMenu(menu);
    return button;
}

void PrompterToolbar::refresh()
{
    // Wider than the model's own busy(): it also holds when there is nothing to play.
    const bool busy = m_model.busy() || !m_model.canPlay();
    // The transport does not ask for busy(), so it stays usable then, as long as something can be
    // played and the Lektorat is not shown.
    m_transport->setEnabled(m_model.canPlay() && !m_model.lektorat());
    m_mode->setEnabled(!busy);
    // While listening is on the button stays enabled even if canListen() has become false, or
    // there would be no way to switch it off here.
    m_listen->setEnabled(!m_model.busy() && (m_model.canListen() || m_model.listening()));
    setHelp(m_listen,
            m_model.listening()
                ? localWording("Zurück zum Aufnehmen (⌘1, ⌘2)")
                : localWording(
                    "Abhören: Film mit deiner Stimme, Musik und Kopfbild, je Abschnitt die Aufnahme wählen (⌘3)"));
    m_record->setEnabled(!busy);
    m_edit->setEnabled(!busy);
    m_takes->setEnabled(!busy);
    setHelp(m_takes, m_model.showTakes() ? localWording("Takeliste ausblenden (⌥⌘0)")
                                         : localWording("Takeliste einblenden (⌥⌘0)"));
    refreshPlayButton();
}

void PrompterToolbar::refreshPlayButton()
{
    // Title, icon and help change together, so no state can leave a mixture behind.
    const auto become = [this](const QString& title, Icon icon, const char* help) {
        m_play->setTitle(title);
        m_play->setIcon(icon);
        setHelp(m_play, withHotKey(help, "Leertaste)"));
    };
    // Free speaking is tested before playing(), so a running take offers to end the take and not
    // to pause the film. Listening sets the free mode aside, and the button then offers plain play
    // and pause.
    const bool free = m_model.mode() == PrompterMode::frei && !m_model.listening();
    if (free && m_model.isTakeRunning())
        become("Take beenden", Icon::stop, "Take beenden (Leertaste, ");
    else if (free)
        become("Take starten", Icon::record, "Take starten: Mikrofon an, Film läuft (Leertaste, ");
    else if (m_model.playing())
        become("Pause", Icon::pause, "Anhalten (Leertaste, ");
    else
        become("Start", Icon::play, "Film starten (Leertaste, ");
}

void PrompterToolbar::resizeEvent(QResizeEvent*)
{
    // At a width of 740 the titles still show, at 739 only the icons remain.
    const bool narrow = width() < widthForTitles;
    m_mode->setIconsOnly(narrow);
    m_listen->setIconOnly(narrow);
}

} // namespace velisto
