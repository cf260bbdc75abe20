#pragma once

#include "base/Observable.h"

namespace velisto {

/// Follows the desktop's choice of light or dark through the settings portal. It is light until the portal has
/// answered, and where there is none.
class Appearance : public Observable {
public:
    Appearance();

    Property<bool> dark{this};
};

} // namespace velisto
