#pragma once

#include "base/Observable.h"

class QDBusVariant;
Q_MOC_INCLUDE(<QDBusVariant>)

namespace velisto {

/// Follows the desktop's choice of light or dark through the settings portal. It is light until the portal has
/// answered, and where there is none.
class Appearance : public Observable {
    Q_OBJECT

public:
    Appearance();

    Property<bool> dark{this};

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

} // namespace velisto
