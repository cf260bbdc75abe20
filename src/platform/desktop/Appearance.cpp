/*
 * Two desktop preferences are kept current by reading each once through the portal and then
 * following its change signal.
 */
#include "platform/desktop/Appearance.h"

#include "platform/desktop/Bus.h"

#include <QDBusVariant>

namespace velisto {

namespace {

/// Both keys say 1 for "preferred". Portals wrap the value in one variant or in two.
bool isPreferred(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    // Anything but 1 is off, also the missing value or text of an error reply, which converts to
    // 0.
    return value.toUInt() == 1;
}

} // namespace

Appearance::Appearance()
{
    follow("color-scheme", dark);
    follow("reduced-motion", reduceMotion);
}

void Appearance::follow(const QString& key, Property<bool>& preference)
{
    const QVariantList setting{"org.freedesktop.appearance", key};
    // Listening starts before the value is read, so a change in between is not lost. The signal
    // reports every setting, hence the comparison of group and key.
    Portal::listen("Settings", "SettingChanged", this, [setting, &preference](const QDBusMessage& change) {
        if (change.arguments().mid(0, setting.size()) == setting)
            preference = isPreferred(change.arguments().last());
    });
    callOnBus(Portal::call("Settings", "Read", setting), this,
              [&preference](const QDBusMessage& reply) { preference = isPreferred(reply.arguments().value(0)); });
}

} // namespace velisto
