#pragma once

#include "base/Observable.h"

namespace velisto {

/// What changes sixty times a second. It stands apart from the model, so that only the views that follow the film
/// redraw. Only the tick and the transport write it.
class PlaybackClock : public Observable {
public:
    Property<double> time{this};    ///< Film seconds.
    Property<double> scrollY{this}; ///< Of the reading stage, in points.
};

enum class TimeSource { video, obs, ownClock };

} // namespace velisto
