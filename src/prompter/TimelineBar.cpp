/*
 * Puts the film slider beside a badge that names the source of the film time. On each change of
 * the model, sourceOf() works out label, colour and help as one value, so the three cannot
 * disagree.
 */
#include "prompter/TimelineBar.h"

#include "base/Paths.h"
#include "obs/OBSStatus.h"
#include "prompter/FilmScrubber.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/PlainText.h"

namespace velisto {
namespace {

struct SourceBadge {
    QString label;
    Tone dot;
    QString help;
};

SourceBadge sourceOf(const PrompterModel& model)
{
    switch (model.timeSource()) {
    case TimeSource::video:
        return {"Video", Palette::accent, "Filmzeit = Abspielposition von „" + fileNameOf(model.videoURL()) + "“"};
    case TimeSource::obs:
        return {"OBS", Palette::accent, "Der Text folgt der OBS-Medienquelle „" + model.obs.mediaInput() + "“."};
    case TimeSource::ownClock:
        // The own clock also runs while OBS is still connecting; the dot then turns to the caution
        // colour, and the help gives the state of the connection.
        const bool connecting = model.obs.state().kind == OBSClient::State::connecting;
        return {"Eigene Uhr", connecting ? Palette::caution : Palette::secondary, statusText(model.obs.state())};
    }
    Q_UNREACHABLE();
}

} // namespace

TimelineBar::TimelineBar(PrompterModel& model)
    : Surface(nullptr, Palette::bar)
{
    auto* dot = new Dot(Palette::secondary);
    auto* label = new Label({}, {.font = Typo::callout(), .tone = Palette::secondary});
    QWidget* badge = boxed(row({dot, label}, Space::xs));
    setLayout(column({new Hairline, padded(row({growing(new FilmScrubber(model)), badge}), Space::l, Space::s)}, 0));

    // The observer keeps a reference to the model and bare pointers to widgets inside this bar, so
    // the model must outlive the bar.
    observe({&model}, this, [&model, dot, label, badge] {
        const SourceBadge source = sourceOf(model);
        dot->setFill(source.dot);
        label->setText(source.label);
        badge->setAccessibleName("Zeitquelle " + source.label);
        setHelp(badge, source.help);
    });
}

} // namespace velisto
