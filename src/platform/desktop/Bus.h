#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include <functional>

// What the files of this folder share for talking to the desktop over the session bus.
namespace velisto {

namespace Portal {
inline const QString service = "org.freedesktop.portal.Desktop";
inline const QString path = "/org/freedesktop/portal/desktop";
} // namespace Portal

/// Sends `call` without waiting. `replied` gets the reply or the error later, while `context` lives.
inline void callOnBus(QDBusMessage call, const QVariantList& arguments, QObject* context,
                      std::function<void(const QDBusMessage&)> replied)
{
    call.setArguments(arguments);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QMetaObject::invokeMethod(
            context, [replied, error = bus.lastError()] { replied(QDBusMessage::createError(error)); },
            Qt::QueuedConnection);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, replied = std::move(replied)] {
        watcher->deleteLater();
        replied(watcher->reply());
    });
}

} // namespace velisto
