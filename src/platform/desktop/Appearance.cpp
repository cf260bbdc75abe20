#include "platform/desktop/Appearance.h"

#include "platform/desktop/Bus.h"

#include <QDBusVariant>

namespace velisto {

namespace {

const QVariantList colorScheme{"org.freedesktop.appearance", "color-scheme"};
constexpr uint prefersDark = 1;

/// Portals wrap the value in one variant or in two.
bool meansDark(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.toUInt() == prefersDark;
}

} // namespace

Appearance::Appearance()
{
    Portal::listen("Settings", "SettingChanged", this, [this](const QDBusMessage& change) {
        if (change.arguments().mid(0, colorScheme.size()) == colorScheme)
            dark = meansDark(change.arguments().last());
    });
    callOnBus(Portal::call("Settings", "Read", colorScheme), this,
              [this](const QDBusMessage& reply) { dark = meansDark(reply.arguments().value(0)); });
}

} // namespace velisto
