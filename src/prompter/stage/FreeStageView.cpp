/*
 * Shows the free mode's stage and lays it out by hand, since the parts must give way in a set
 * order when height runs short. Model changes run refresh(), which updates button, text and
 * notices and then calls arrange(). Clock changes run only refreshTime(), which arranges again
 * just when the time's length changes. arrange() puts the notices at the top and fits time, text
 * and button into what is left above the recording chip.
 */
#include "prompter/stage/FreeStageView.h"

#include "base/Numbers.h"
#include "core/FormatTime.h"
#include "model/DisplayChoices.h"
#include "model/PrompterModel.h"
#include "platform/desktop/Wording.h"
#include "prompter/recording/RecordingOverlay.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/PlainText.h"
#include "widgets/Theme.h"

#include <QMouseEvent>

namespace velisto {

namespace {

constexpr double headingTracking = 1.6;
constexpr double takeTextScale = 0.6;
constexpr int mostTextLines = 4;

Label* makeHeading()
{
    QFont font = Typo::tag();
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, headingTracking);
    auto* heading = new Label("FREI SPRECHEN", {.font = font, .tone = Palette::accent});
    heading->setAccessibleName("Frei sprechen");
    return heading;
}

IconLabel* makeNotice(Icon icon, Tone tone, const QString& text = {})
{
    return new IconLabel(icon, text, {.font = Typo::callout(), .tone = tone, .fit = Fit::wrap});
}

/// The width in which a notice needs no second line. Its size hint is narrower, because its text can wrap.
int oneLineWidth(const QWidget& notice)
{
    // Takes what surrounds the label and adds the text's unwrapped width. With a notice hint of
    // 120, a label hint of 100 and a text of 250 pixels, that is 120 - 100 + 250 + 2 = 272. The
    // notice must contain a Label.
    const auto* label = notice.findChild<Label*>();
    constexpr int rounding = 2;
    return notice.sizeHint().width() - label->sizeHint().width() + label->fontMetrics().size(0, label->text()).width()
           + rounding;
}

} // namespace

FreeStageView::FreeStageView(PrompterModel& model)
    : Surface(nullptr, Stage::background)
    , m_model(model)
    , m_heading(makeHeading())
    , m_time(new Label({}, {.font = Typo::stageClock(), .tone = Stage::text}))
    , m_text(new Label({}, {.fit = Fit::elideEnd, .alignment = Qt::AlignCenter}))
    , m_button(new Button({}, {.role = ButtonRole::prominent, .icon = Icon::record, .size = ControlSize::large},
                          [&model] { model.toggleTake(); }))
    , m_ownClock(makeNotice(
          Icon::clock, Stage::upcoming,
          localWording("Kein Video geladen, es läuft die eigene Uhr. Video wählen (⌥⌘O) oder hierher ziehen.")))
    , m_replacedTake(new Label({}, {.font = Typo::callout(), .tone = Stage::text, .fit = Fit::wrap}))
    , m_replacement(makeReplacementNotice())
    , m_message(makeNotice(Icon::warning, Palette::warning))
{
    // No layout owns these parts, so they get their parent here and their places in arrange().
    // m_replacedTake is left out because it sits inside m_replacement.
    for (QWidget* part : QWidgetList{m_heading, m_time, m_text, m_button, m_ownClock, m_replacement, m_message})
        part->setParent(this);
    setAccessibleName("Bühne, Frei sprechen");
    useStageScheme(this);
    observe({&model.clock}, this, [this] { refreshTime(); });
    observe({&model}, this, [this] { refresh(); });
}

// Puts m_replacedTake into the card, so that member must be declared, and thereby initialised,
// before m_replacement.
QWidget* FreeStageView::makeReplacementNotice()
{
    auto* cancel =
        new Button("Abbrechen", {.size = ControlSize::small}, [this] { m_model.replaceTakeID = std::nullopt; });
    QBoxLayout* line = row({new IconView(Icon::refresh, Palette::warning), growing(m_replacedTake), cancel});
    auto* notice = new Card(padded(line, Space::s), Stage::panel, Palette::clear, Radius::panel);
    notice->setAttribute(Qt::WA_NoMousePropagation); // A click that misses the button starts no take.
    return notice;
}

QList<AccessibleAction> FreeStageView::accessibleActions() const
{
    return {{m_button->title(), [this] { m_model.toggleTake(); }}};
}

// arrange() comes last because it measures the texts and asks which notices are hidden, both of
// which the calls before it settle.
void FreeStageView::refresh()
{
    const bool running = m_model.isTakeRunning();
    m_button->setTitle(running ? "Take beenden" : "Take starten");
    m_button->setIcon(running ? Icon::stop : Icon::record);
    m_button->setTint(running ? Stage::panel : Palette::record);
    setHelp(m_button, running ? "Take beenden (Leertaste)" : "Take starten: Mikrofon an, Film läuft (Leertaste)");
    refreshText();
    refreshNotices();
    arrange();
}

void FreeStageView::refreshTime()
{
    const qsizetype digitsBefore = m_time->text().size();
    m_time->setText(formatTime(m_model.clock.time(), true));
    m_time->setAccessibleName("Filmzeit " + formatTime(m_model.clock.time()));
    // The clock changes often, so the layout is redone only when the number of characters changes,
    // for example from 4 to 5.
    if (m_time->text().size() != digitsBefore)
        arrange();
}

void FreeStageView::refreshText()
{
    const FreeTake* current = m_model.book().find(m_model.currentTakeID());
    // During a take the text is emptied, which makes fitText() return false and arrange() hide the
    // label. Otherwise the current take's text is shown, or the hint if there is no take or its
    // text is empty.
    if (m_model.isTakeRunning()) {
        m_text->clear();
    } else if (current && !current->text.isEmpty()) {
        const double size = clamped(m_model.fontSize(), DisplayChoices::smallestFont, DisplayChoices::largestFont);
        m_text->setText(current->text);
        m_text->setFont(Typo::sized(rounded<int>(takeTextScale * size), QFont::Bold));
        m_text->setTone(Stage::text);
    } else {
        m_text->setText("Leertaste oder Klick startet einen Take, noch einmal beendet ihn.");
        m_text->setFont(Typo::title3());
        m_text->setTone(Stage::upcoming);
    }
}

void FreeStageView::refreshNotices()
{
    m_ownClock->setVisible(m_model.timeSource() == TimeSource::ownClock);
    // The notice depends on the take being found, not on an ID being set, so its times are read
    // only from a take that exists.
    const FreeTake* replaced = m_model.book().find(m_model.replaceTakeID());
    m_replacement->setVisible(replaced != nullptr);
    if (replaced) {
        m_replacedTake->setText("Der nächste Take ersetzt " + formatTime(replaced->start, true) + "–"
                                + formatTime(replaced->ende, true) + ".");
    }
    m_message->showText(m_model.message());
}

int FreeStageView::arrangeNotices()
{
    int bottom = 0;
    for (QWidget* notice : QWidgetList{m_ownClock, m_replacement, m_message}) {
        if (notice->isHidden())
            continue;
        // A notice is as wide as its single line, but leaves a margin on both sides. If that cap
        // applies, heightForWidth() below supplies the height of the wrapped text.
        const int across = std::min(oneLineWidth(*notice), width() - 2 * Space::l);
        notice->setGeometry((width() - across) / 2, bottom + Space::s, across, notice->heightForWidth(across));
        bottom += Space::s + notice->height();
    }
    return bottom;
}

bool FreeStageView::fitText(int room)
{
    // Whole lines only: with a line height of 30, a room of 100 gives 3 lines, 200 gives 4 because
    // of the limit, and 20 gives none, so the text is hidden. The font must be set before this is
    // measured.
    const int lines = std::min(room / m_text->fontMetrics().height(), mostTextLines);
    const int across = width() - 2 * Space::xxl;
    m_text->setLines(lines);
    m_text->resize(across, m_text->heightForWidth(across));
    return lines > 0 && !m_text->text().isEmpty();
}

void FreeStageView::arrange()
{
    const int top = arrangeNotices() + Space::s;
    // The overlay's chip lies over the bottom of the stage, so its height and margin are reserved
    // unless the recorder is off.
    const int forChip = m_model.recorder.isOff() ? 0 : RecordingOverlay::chipHeight + Space::m;
    const int room = height() - top - Space::s - forChip;
    for (QWidget* part : QWidgetList{m_heading, m_time, m_button})
        part->adjustSize();

    const int essentials = m_time->height() + m_button->height();
    const int spare = room - essentials - m_heading->height() - Space::s;
    // The spare height is what remains after time, button and heading. A quarter of it becomes the
    // gap, within limits: if 80 is spare and 20 is allowed, the text gets 80 - 2 * 20 = 40.
    const int gap = std::clamp(spare / 4, Space::s, Space::xl);
    m_heading->setVisible(spare >= gap);
    m_text->setVisible(fitText(spare - 2 * gap));

    // Time and button no longer fit above each other, so they go side by side. Heading and text
    // are already hidden here, because the spare height is then below one gap.
    if (room < essentials + gap) {
        const int left = (width() - m_time->width() - Space::l - m_button->width()) / 2;
        const int line = std::max(m_time->height(), m_button->height());
        const int middle = std::min(top + std::max(room - line, 0) / 2, height() - line) + line / 2;
        m_time->move(left, middle - m_time->height() / 2);
        m_button->move(left + m_time->width() + Space::l, middle - m_button->height() / 2);
        return;
    }
    const std::pair<QWidget*, int> column[] = {{m_heading, Space::s}, {m_time, gap}, {m_text, gap}, {m_button, 0}};
    int total = 0;
    for (const auto& [part, below] : column)
        total += part->isHidden() ? 0 : part->height() + below;
    // Aims for the middle of the whole stage, moves up if the chip's space would be touched, and
    // never goes above top. With height 600, total 300, top 200 and room 340, the middle would
    // start at 150 and the limit is 240, so the column starts at 200.
    int y = std::max(top, std::min((height() - total) / 2, top + room - total));
    for (const auto& [part, below] : column) {
        part->move((width() - part->width()) / 2, y);
        y += part->isHidden() ? 0 : part->height() + below;
    }
}

void FreeStageView::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the stage cancels the click, and a busy model ignores it.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && !m_model.busy())
        m_model.toggleTake();
}

} // namespace velisto
