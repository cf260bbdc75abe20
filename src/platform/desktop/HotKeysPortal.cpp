/*
 * Binds hot keys through the portal's global shortcuts. A session is opened first; once its path
 * is known, the listener for presses is set up and only then are the keys proposed, so no early
 * press is lost. The returned object is the context of all these calls, so deleting it ends the
 * callbacks. A failed session, a refused binding and an empty one all lead to the same report.
 */
#include "platform/desktop/Bus.h"
#include "platform/desktop/HotKeySources.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>

namespace velisto {

namespace {

const QString globalShortcuts = "GlobalShortcuts";

using Shortcut = std::pair<QString, QVariantMap>;

/// An answer that lists the shortcuts bound, and none of them.
bool bindsNone(const QVariantMap& results)
{
    // An answer without the list is not taken for a refusal, so nothing is reported then.
    if (!results.contains("shortcuts"))
        return false;
    const auto bound = results.value("shortcuts").value<QDBusArgument>();
    bound.beginArray();
    return bound.atEnd();
}

/// The desktop may show these to the user, who can change or refuse each.
void propose(const QList<HotKey>& keys, const QString& session, QObject* context, const MissingReport& unavailable)
{
    // Qt can only put the list into a message once both the pair and the list of pairs are
    // registered.
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    QList<Shortcut> shortcuts;
    for (const HotKey& key : keys) {
        // `Qt::Key_Left` gives "CTRL+ALT+Left", `Qt::Key_A` gives "CTRL+ALT+a".
        const QString trigger = "CTRL+ALT+" + KeySymbol::of(key.key).name;
        shortcuts.append({key.id, {{"description", key.title}, {"preferred_trigger", trigger}}});
    }
    const QString noWindow;
    Portal::request(globalShortcuts, "BindShortcuts",
                    {QDBusObjectPath(session), QVariant::fromValue(shortcuts), noWindow}, {}, context,
                    [unavailable](uint code, const QVariantMap& results) {
                        if (code != Portal::granted || bindsNone(results))
                            unavailable(HotKeysMissing::desktop);
                    });
}

void runWhenActivated(const QList<HotKey>& keys, const QString& session, QObject* context)
{
    Portal::listen(globalShortcuts, "Activated", context, [keys, session](const QDBusMessage& activation) {
        // The session comes first in the signal and the shortcut's id second.
        if (activation.arguments().value(0).value<QDBusObjectPath>().path() != session)
            return;
        const auto key = std::ranges::find(keys, activation.arguments().value(1).toString(), &HotKey::id);
        if (key != keys.end())
            key->action();
    });
}

} // namespace

std::unique_ptr<QObject> bindThroughPortal(const QList<HotKey>& keys, const MissingReport& unavailable)
{
    auto owner = std::make_unique<QObject>();
    Portal::openSession(
        globalShortcuts, "CreateSession", {}, owner.get(),
        [keys, unavailable, context = owner.get()](const QString& session) {
            runWhenActivated(keys, session, context);
            propose(keys, session, context, unavailable);
        },
        [unavailable] { unavailable(HotKeysMissing::desktop); });
    return owner;
}

} // namespace velisto
