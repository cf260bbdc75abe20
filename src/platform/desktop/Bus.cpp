/*
 * Calls to the session bus and the desktop portal are made without blocking, and their results
 * arrive through handlers bound to a context object. A portal request has two stages: the method's
 * reply only acknowledges it, and the outcome follows as a signal on a path of its own. Sessions
 * are opened by such a request, whose results carry the session's handle. Without a bus, handlers
 * are still called, with an error or a refusal.
 */
#include "platform/desktop/Bus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QUuid>

namespace velisto {

namespace {

const QString portalService = "org.freedesktop.portal.Desktop";
const QString portalPath = "/org/freedesktop/portal/desktop";
const QString interfacePrefix = "org.freedesktop.portal.";

/// Where the portal will answer. It is known beforehand, so that the answer cannot be missed.
QString requestPath(const QString& token)
{
    // The bus name :1.42 becomes 1_42, since an object path allows neither colons nor dots.
    const QString sender = QDBusConnection::sessionBus().baseService().mid(1).replace('.', '_');
    return portalPath + "/request/" + sender + '/' + token;
}

/// Portals send a session as an object path or as a text.
QString sessionIn(const QVariantMap& results)
{
    const QVariant handle = results.value("session_handle");
    return handle.metaType() == QMetaType::fromType<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                                       : handle.toString();
}

} // namespace

void callOnBus(const QDBusMessage& call, QObject* context, BusHandler replied)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusError noBus(QDBusError::Disconnected, {});
    // A call that failed beforehand takes the same way through the watcher, so callers need no
    // separate case for a missing bus.
    const QDBusPendingCall pending = bus.isConnected() ? bus.asyncCall(call) : QDBusPendingCall::fromError(noBus);
    // The watcher is a child of the context, so if that is destroyed first, the handler is never
    // called.
    auto* watcher = new QDBusPendingCallWatcher(pending, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, replied = std::move(replied)] {
        // Deletion is deferred because the watcher is still emitting its signal and its reply is
        // read on the next line.
        watcher->deleteLater();
        replied(watcher->reply());
    });
}

QDBusMessage Portal::call(const QString& interface, const QString& method, const QVariantList& arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(portalService, portalPath, interfacePrefix + interface, method);
    message.setArguments(arguments);
    return message;
}

void Portal::listen(const QString& interface, const QString& signal, QObject* context, BusHandler heard)
{
    new Listener(portalPath, interface, signal, context, std::move(heard));
}

void Portal::request(const QString& interface, const QString& method, QVariantList arguments, QVariantMap options,
                     QObject* context, std::function<void(uint, const QVariantMap&)> answered)
{
    // Shared because either of two handlers may deliver the answer: the signal's listener or, when
    // the call fails, the reply's.
    const auto shared = std::make_shared<std::function<void(uint, const QVariantMap&)>>(std::move(answered));
    // `Id128` writes the UUID as 32 hex digits without braces or hyphens, which an object path
    // would not allow.
    const QString token = "velisto" + QUuid::createUuid().toString(QUuid::Id128);
    if (QDBusConnection::sessionBus().isConnected()) {
        // Subscribed before the call is sent, as the response may follow at once.
        new Listener(requestPath(token), "Request", "Response", context, [shared](const QDBusMessage& response) {
            (*shared)(response.arguments().value(0).toUInt(), qdbus_cast<QVariantMap>(response.arguments().value(1)));
        });
    }
    options.insert("handle_token", token);
    arguments.append(options);
    callOnBus(call(interface, method, arguments), context, [shared](const QDBusMessage& reply) {
        // A successful reply is no answer yet, so nothing is reported. After an error no response
        // is to be expected, and the request counts as refused.
        if (reply.type() != QDBusMessage::ReplyMessage)
            (*shared)(refused, {});
    });
}

void Portal::openSession(const QString& interface, const QString& method, QVariantList arguments, QObject* context,
                         std::function<void(const QString&)> opened, std::function<void()> failed)
{
    // This token names the session. It is separate from the one that `request` adds to the same
    // options for the request itself.
    const QString token = "velisto" + QUuid::createUuid().toString(QUuid::Id128);
    request(interface, method, std::move(arguments), {{"session_handle_token", token}}, context,
            [opened = std::move(opened), failed = std::move(failed)](uint code, const QVariantMap& results) {
                const QString session = sessionIn(results);
                // Consent without a handle is a failure too, since the session could not be
                // addressed. `failed` may be left empty, `opened` may not.
                if (code == granted && !session.isEmpty())
                    opened(session);
                else if (failed)
                    failed();
            });
}

Portal::Listener::Listener(const QString& path, const QString& interface, const QString& signal, QObject* context,
                           BusHandler heard)
    : QObject(context)
    , m_heard(std::move(heard))
{
    // The match covers service, path, interface and signal, so a listener for one request does not
    // hear the responses to another.
    QDBusConnection::sessionBus().connect(portalService, path, interfacePrefix + interface, signal, this,
                                          SLOT(hear(QDBusMessage)));
}

} // namespace velisto
