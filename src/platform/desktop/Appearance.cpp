#include "platform/desktop/Appearance.h"

#include "platform/desktop/Bus.h"

#include <QDBusVariant>

namespace velisto {

namespace {

const QString settingsInterface = "org.freedesktop.portal.Settings";
const QString appearanceGroup = "org.freedesktop.appearance";
const QString colorScheme = "color-scheme";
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
    QDBusConnection::sessionBus().connect(Portal::service, Portal::path, settingsInterface, "SettingChanged", this,
                                          SLOT(settingChanged(QString, QString, QDBusVariant)));
    callOnBus(QDBusMessage::createMethodCall(Portal::service, Portal::path, settingsInterface, "Read"),
              {appearanceGroup, colorScheme}, this,
              [this](const QDBusMessage& reply) { dark = meansDark(reply.arguments().value(0)); });
}

void Appearance::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group == appearanceGroup && key == colorScheme)
        dark = meansDark(value.variant());
}

} // namespace velisto
