#include "prompter/FilmScrubber.h"

#include "core/FormatTime.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/Slider.h"

namespace velisto {
namespace {

constexpr int readoutWidth = 112;
constexpr int narrowestSlider = 80;

} // namespace

FilmScrubber::FilmScrubber(PrompterModel& model)
{
    auto* readout = new Label({}, {.font = Typo::clock()});
    auto* slider = new Slider("Filmzeit", 0, model.length());
    readout->setMinimumWidth(readoutWidth);
    slider->setMinimumWidth(narrowestSlider);
    // A click only seeks: the arrow keys stay with the transport, whose steps of 5 s this slider would not keep.
    slider->setFocusPolicy(Qt::TabFocus);
    setLayout(row({readout, growing(slider)}));

    connect(slider, &Slider::moved, this, [&model](double seconds) { model.seek(seconds); });
    observe({&model, &model.clock}, this, [&model, readout, slider] {
        const double time = model.clock.time();
        const double length = model.length();
        readout->setText(formatTime(time, true) + " / " + formatTime(length));
        readout->setAccessibleName("Filmzeit " + formatTime(time) + " von " + formatTime(length));
        slider->setLimits(0, length);
        slider->setNumber(time);
    });
}

} // namespace velisto
