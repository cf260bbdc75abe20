/*
 * Lays out the panel around the list of cards: source, provider and progress above, the actions
 * for the whole session below. The buttons call the model, and observing it leads to `refresh`,
 * which sets the number of cards and then fills header and footer from the session. The cards look
 * after their own contents. They share one draft, which the view owns, so at most one item is
 * being edited at a time, and its text survives when its card scrolls away or is reused.
 */
#include "prompter/lektorat/LektoratView.h"

#include "model/PrompterModel.h"
#include "prompter/lektorat/LektoratCard.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/LazyList.h"

#include <QProgressBar>
#include <QShortcut>
#include <QShowEvent>

#include <algorithm>

namespace velisto {

namespace {

using Item = LektoratSession::Item;

constexpr double titleTracking = 1.6;
constexpr int progressWidth = 256;
constexpr int widthForAllTitles = 590;

Label* makeTitle()
{
    QFont font = Typo::tag();
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, titleTracking);
    auto* title = new Label("LEKTORAT", {.font = font, .tone = Palette::accent});
    title->setAccessibleName("Lektorat");
    return title;
}

bool editsTakes(const LektoratSession& session)
{
    return session.source == LektoratSession::Source::takes;
}

QString progressText(const LektoratSession& session)
{
    return QString::number(session.done) + " von " + QString::number(session.total) + " Abschnitten";
}

QString resultText(const LektoratSession& session)
{
    // An item counts here by its `vorschlag` alone, whatever has been decided about it. With five
    // of them and a speed of 14.26 the line reads "Tempo 14.3 Zeichen/s · 5 Vorschläge".
    const auto proposals =
        std::ranges::count_if(session.items, [](const Item& item) { return item.vorschlag.has_value(); });
    return "Tempo " + QString::number(session.cps, 'f', 1) + " Zeichen/s · " + QString::number(proposals)
           + " Vorschläge";
}

} // namespace

LektoratView::LektoratView(PrompterModel& model)
    : m_model(model)
    , m_draft(new LektoratDraft)
    , m_list(new LazyList("Abschnitte", [this](qsizetype index) { return new LektoratCard(m_model, *m_draft, index); }))
{
    setLayout(column({makeHeader(), new Hairline, growing(m_list), new Hairline, makeFooter()}, 0));
    // The cards hold a reference to the draft, and a parent deletes its children in the order in
    // which they were added.
    m_draft->setParent(this); // After the list, so that it outlives the cards.
    m_list->reuseCards([](QWidget& card, qsizetype index) { static_cast<LektoratCard&>(card).showItem(index); });
    // On an opaque ground the list moves what it has drawn and draws only what comes into view.
    m_list->viewport()->setAutoFillBackground(true);
    m_list->viewport()->setBackgroundRole(QPalette::Window);
    // The standard cancel key does the same as the button in the edit area: it clears the id, and
    // the item stays as it was.
    new QShortcut(QKeySequence::Cancel, this, [this] { m_draft->editingID = {}; });
    // Set for as long as the view exists, whether or not a text is being edited; the destructor
    // takes it back.
    model.typing = true;
    observe({&model}, this, [this] { refresh(); });
}

LektoratView::~LektoratView()
{
    m_model.typing = false;
}

QWidget* LektoratView::makeHeader()
{
    const LabelLook quiet{.font = Typo::callout(), .tone = Palette::secondary};
    m_source = new Label({}, quiet);
    m_provider = new IconLabel(Icon::computer, {}, {.font = Typo::callout(), .fit = Fit::elideMiddle});
    m_privacy = new Label({}, {.font = Typo::footnote(), .fit = Fit::wrap});
    m_progress = new QProgressBar;
    m_progress->setAccessibleName("Fortschritt");
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(progressWidth);
    m_status = new Label({}, quiet);
    m_status->setMinimumHeight(ControlHeight::small); // The list stays where it is when the button goes.
    m_cancel = new Button("Abbrechen", {.size = ControlSize::small}, [this] { m_model.cancelLektorat(); });
    m_error = new Label({}, {.font = Typo::callout(), .tone = Palette::warning, .fit = Fit::wrap});

    QBoxLayout* lines = column({row({makeTitle(), m_source, Stretch{}, m_provider}), m_privacy,
                                row({growing(m_progress), m_status, m_cancel, Stretch{}}), m_error});
    return new Surface(padded(lines, Space::l, Space::s), Palette::bar);
}

QWidget* LektoratView::makeFooter()
{
    const QString closeTitle = "Schließen ohne Änderungen";
    m_close = new Button(closeTitle, {.icon = Icon::close, .size = ControlSize::small, .help = closeTitle},
                         [this] { m_model.closeLektorat(); });
    m_acceptAll = new Button("Alle übernehmen", {.size = ControlSize::small},
                             [this] { m_model.editLektorat(&LektoratSession::acceptAll); });
    m_writeBack = new Button({}, {.role = ButtonRole::prominent, .size = ControlSize::small},
                             [this] { m_model.applyLektorat(); });
    auto* footer =
        new Surface(padded(row({m_close, Stretch{}, m_acceptAll, m_writeBack}), Space::l, Space::s), Palette::bar);
    footer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed); // It gives way to a narrow window.
    return footer;
}

void LektoratView::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns. The focus then stays where the user left it.
    if (!event->spontaneous())
        m_list->setFocus();
}

void LektoratView::resizeEvent(QResizeEvent* /*event*/)
{
    // At 589 the button shows only its icon, from 590 on its title as well.
    m_close->setIconOnly(width() < widthForAllTitles);
}

void LektoratView::refresh()
{
    const std::optional<LektoratSession>& session = m_model.lektorat();
    // Comes before the early return, so that the cards go when the session is closed. Header and
    // footer then simply keep their last contents.
    m_list->setCount(session ? session->items.size() : 0);
    if (!session)
        return;
    m_source->setText(editsTakes(*session) ? "Takes" : "Sprechertext");
    showProvider(*session);
    showStatus(*session);
    showFooter(*session);
}

void LektoratView::showProvider(const LektoratSession& session)
{
    // This one flag decides icon and colour together, so provider line and privacy note always
    // give the same warning. A further provider that works over the network has to be added here,
    // or it will appear with the computer icon and in the quiet colour.
    const bool leavesTheHouse = session.provider == AIProvider::claude;
    const Tone tone = leavesTheHouse ? Palette::warning : Palette::secondary;
    // For `apple` the model's name is left out, along with the dot before it.
    const QString model = session.provider == AIProvider::apple ? QString() : " · " + session.modelName;
    m_provider->setText(providerTitle(session.provider) + model);
    m_provider->setIcon(leavesTheHouse ? Icon::cloud : Icon::computer);
    m_provider->setTone(tone);
    m_privacy->setText(privacyNote(session.provider));
    m_privacy->setTone(tone);
}

void LektoratView::showStatus(const LektoratSession& session)
{
    const bool running = m_model.lektoratRunning();
    m_progress->setVisible(running);
    // A progress bar whose minimum and maximum are both 0 turns into a busy indicator, so a total
    // of 0 is raised to 1 and shows as an empty bar.
    m_progress->setMaximum(std::max(1, static_cast<int>(session.total)));
    m_progress->setValue(static_cast<int>(session.done));
    m_status->setText(running ? progressText(session) : resultText(session));
    m_cancel->setVisible(running);
    m_error->showText(m_model.lektoratError());
}

void LektoratView::showFooter(const LektoratSession& session)
{
    // Enabled as soon as one item has a proposal, even if all of them have been accepted already.
    m_acceptAll->setEnabled(
        std::ranges::any_of(session.items, [](const Item& item) { return item.proposal().has_value(); }));
    const qsizetype accepted = session.accepted().size();
    // With three accepted items of a session on takes, the title reads "3 in die Takes schreiben".
    // At 0 it is still shown, but the button is disabled.
    m_writeBack->setTitle(QString::number(accepted) + " "
                          + (editsTakes(session) ? "in die Takes" : "in den Sprechertext") + " schreiben");
    m_writeBack->setEnabled(accepted > 0);
}

} // namespace velisto
