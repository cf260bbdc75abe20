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
constexpr uint requestGranted = 0;

/// Where the portal will answer. It is known beforehand, so that the answer cannot be missed.
QString requestPath(const QString& token)
{
    const QString sender = QDBusConnection::sessionBus().baseService().mid(1).replace('.', '_');
    return portalPath + "/request/" + sender + '/' + token;
}

/// Portals send a session as an object path or as a text.
QString sessionIn(const QVariant& results)
{
    const QVariant handle = qdbus_cast<QVariantMap>(results).value("session_handle");
    return handle.metaType() == QMetaType::fromType<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                                       : handle.toString();
}

} // namespace

void callOnBus(const QDBusMessage& call, QObject* context, BusHandler replied)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusError noBus(QDBusError::Disconnected, {});
    const QDBusPendingCall pending = bus.isConnected() ? bus.asyncCall(call) : QDBusPendingCall::fromError(noBus);
    auto* watcher = new QDBusPendingCallWatcher(pending, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, replied = std::move(replied)] {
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

void Portal::openSession(const QString& interface, const QString& method, QVariantList arguments, QObject* context,
                         std::function<void(const QString&)> opened)
{
    if (!QDBusConnection::sessionBus().isConnected())
        return;
    const QString token = "velisto" + QUuid::createUuid().toString(QUuid::Id128);
    const auto responded = [opened = std::move(opened)](const QDBusMessage& response) {
        const QString session = sessionIn(response.arguments().value(1));
        if (response.arguments().value(0) == requestGranted && !session.isEmpty())
            opened(session);
    };
    new Listener(requestPath(token), "Request", "Response", context, responded);
    arguments.append(QVariantMap{{"handle_token", token}, {"session_handle_token", token}});
    QDBusConnection::sessionBus().send(call(interface, method, arguments));
}

Portal::Listener::Listener(const QString& path, const QString& interface, const QString& signal, QObject* context,
                           BusHandler heard)
    : QObject(context)
    , m_heard(std::move(heard))
{
    QDBusConnection::sessionBus().connect(portalService, path, interfacePrefix + interface, signal, this,
                                          SLOT(hear(QDBusMessage)));
}

} // namespace velisto
