#pragma once

#include "base/Observable.h"

namespace velisto {

/// Follows the desktop's choice of light or dark, and of less motion, through the settings portal. Both are off until
/// the portal has answered, and where there is none.
class Appearance : public Observable {
public:
    Appearance();

    Property<bool> dark{this};
    Property<bool> reduceMotion{this};

private:
    void follow(const QString& key, Property<bool>& preference);
};

} // namespace velisto
