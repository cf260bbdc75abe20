#include "platform/desktop/Bus.h"
#include "platform/desktop/HotKeySources.h"

#include <QDBusConnection>
#include <QDBusMetaType>

namespace velisto {

namespace {

const QString globalShortcuts = "GlobalShortcuts";

using Shortcut = std::pair<QString, QVariantMap>;

/// The desktop may show these to the user, who can change or refuse each.
void propose(const QList<HotKey>& keys, const QString& session)
{
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    QList<Shortcut> shortcuts;
    for (const HotKey& key : keys) {
        const QString trigger = "CTRL+ALT+" + KeySymbol::of(key.key).name;
        shortcuts.append({key.id, {{"description", key.title}, {"preferred_trigger", trigger}}});
    }
    const QString noWindow;
    QDBusConnection::sessionBus().send(
        Portal::call(globalShortcuts, "BindShortcuts",
                     {QDBusObjectPath(session), QVariant::fromValue(shortcuts), noWindow, QVariantMap()}));
}

void runWhenActivated(const QList<HotKey>& keys, const QString& session, QObject* context)
{
    Portal::listen(globalShortcuts, "Activated", context, [keys, session](const QDBusMessage& activation) {
        if (activation.arguments().value(0).value<QDBusObjectPath>().path() != session)
            return;
        const auto key = std::ranges::find(keys, activation.arguments().value(1).toString(), &HotKey::id);
        if (key != keys.end())
            key->action();
    });
}

} // namespace

std::unique_ptr<QObject> bindThroughPortal(const QList<HotKey>& keys)
{
    auto owner = std::make_unique<QObject>();
    Portal::openSession(globalShortcuts, "CreateSession", {}, owner.get(),
                        [keys, context = owner.get()](const QString& session) {
                            runWhenActivated(keys, session, context);
                            propose(keys, session);
                        });
    return owner;
}

} // namespace velisto
