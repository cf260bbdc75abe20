/*
 * Builds the listening stage and keeps its controls in step with the model. From top to bottom it
 * has the sound and export controls, the music bar and the list of sections, all in one scrolling
 * page, with the banner and the status line fixed below. The constructor calls `controls`,
 * `banner` and `statusLine`, which create the widgets that `refresh` then uses without a null
 * check. So `observe` has to come after the layout. The buttons and toggles act on the model, and
 * `refresh` brings its answer back.
 */
#include "prompter/listen/ListenStage.h"

#include "model/PrompterModel.h"
#include "prompter/listen/FassungList.h"
#include "prompter/music/MusicBar.h"
#include "widgets/Bindings.h"
#include "widgets/Button.h"
#include "widgets/FoldingRow.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/PlainText.h"
#include "widgets/Theme.h"
#include "widgets/Toggle.h"

namespace velisto {

namespace {

/// A line below the list.
QWidget* footer(QBoxLayout* content)
{
    return boxed(column({new Hairline, padded(content, Space::l, Space::s)}, 0));
}

} // namespace

ListenStage::ListenStage(PrompterModel& model)
    : Surface(nullptr, Stage::background)
    , m_model(model)
{
    setAccessibleName("Bühne, Abhören");
    setFocusPolicy(Qt::ClickFocus); // A click beside a text field ends the typing in it.

    // In a very low window the controls scroll away rather than cover each other. The status stays in view.
    QBoxLayout* const head = padded(column({controls(), new MusicBar(model)}, Space::m), Space::l, Space::m);
    // Only the list grows, so the controls keep their height and the list takes what is left of
    // the page.
    QWidget* const page = boxed(column({head, new Hairline, growing(new FassungList(model))}, 0));
    setLayout(column({growing(scrolling(page)), banner(), statusLine()}, 0));
    useStageScheme(this);
    observe({&model, &model.fassung}, this, [this] { refresh(); });
}

QWidget* ListenStage::controls()
{
    m_filmSound = bound(new Toggle("Videoton leise darunter"), m_model.fassung.filmSound);
    m_withHead = bound(new Toggle("Mit Kopfbild"), m_model.fassung.withHead);
    setHelp(m_withHead, "Kopfbild aus der Kameraaufnahme über den Film legen");
    m_exportVoice = new Button("Ton exportieren …", {.help = "Deine Stimme als WAV speichern, ab 0:00 unter dem Film"},
                               [this] { m_model.fassung.exportVoice(m_model); });
    m_exportFilm = new Button("Film exportieren …",
                              {.role = ButtonRole::prominent,
                               .help = "Film mit Stimme, Musik und Kopfbild als MP4 speichern, so wie er hier läuft"},
                              [this] { m_model.fassung.exportFilm(m_model); });
    return new FoldingRow(row({m_filmSound, m_withHead, Stretch{}}, Space::l),
                          row({Stretch{}, m_exportVoice, m_exportFilm}));
}

// Tells once for the whole stage why sections cannot be recorded again; the rows give the same
// reason in the help of their buttons.
QWidget* ListenStage::banner()
{
    m_blocker = new IconLabel(Icon::problem, {}, {.font = Typo::callout(), .tone = Palette::warning, .fit = Fit::wrap});
    m_banner = footer(row({growing(m_blocker)}));
    return m_banner;
}

QWidget* ListenStage::statusLine()
{
    m_spinner = new Spinner(Space::m);
    m_status = new Label({}, {.font = Typo::callout(), .tone = Palette::secondary, .fit = Fit::wrap});
    m_statusLine = footer(row({m_spinner, growing(m_status)}));
    return m_statusLine;
}

void ListenStage::refresh()
{
    const FassungModel& fassung = m_model.fassung;
    // Needs a video whose sound is on. When it is muted, the help says where to turn it on instead
    // of what the switch does.
    m_filmSound->setEnabled(m_model.hasVideo() && !m_model.videoMuted());
    setHelp(m_filmSound, m_model.videoMuted() ? "Videoton ist aus (Lautsprecher im Bild oder Menü Wiedergabe)."
                                              : "Den Ton des Videos leise unter deine Stimme legen");
    m_withHead->setVisible(fassung.hasHead());
    m_exportVoice->setEnabled(fassung.hasVoice() && !fassung.working());
    // The film needs a picture on top of all that the voice export needs. This reads the state of
    // the other button, so it must stay below the line that sets it: with a voice and a picture
    // but work under way, both are off.
    m_exportFilm->setEnabled(fassung.hasPicture() && m_exportVoice->isEnabled());

    const QString blocker = m_model.retakeBlocker();
    m_blocker->setText("Neu aufnehmen geht gerade nicht: " + blocker);
    // The text above is set even when the blocker is empty; the half sentence is never seen,
    // because the banner is hidden then. It also stays away outside the mode `lesen` and while
    // there are no rows that could be recorded again.
    m_banner->setVisible(m_model.mode() == PrompterMode::lesen && !blocker.isEmpty() && !fassung.rows().isEmpty());

    m_status->setText(fassung.status());
    m_spinner->setVisible(fassung.working());
    // The spinner sits in this line, so it is seen only while there is a status text too.
    m_statusLine->setVisible(!fassung.status().isEmpty());
}

} // namespace velisto
