#pragma once

#include "base/Observable.h"
#include "widgets/Design.h"

namespace velisto {

/// Gives the application its style, its font, the light scheme and Qt's German texts. Once, before the first widget.
void installTheme();

/// Restyles every window at once.
void setScheme(Scheme scheme);

/// `root` and all inside it are drawn as on the dark stage, whatever the application's scheme.
void useStageScheme(QWidget* root);

/// The desktop's wish for the whole application, like the scheme.
struct MotionPreference : Observable {
    Property<bool> reduced{this}; ///< Nothing blinks.
};
MotionPreference& motionPreference();

} // namespace velisto
