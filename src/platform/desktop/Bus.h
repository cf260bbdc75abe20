#pragma once

#include <QDBusMessage>
#include <QObject>

#include <functional>

// How the files of this folder talk to the desktop over the session bus. Nothing here waits for a peer.
namespace velisto {

using BusHandler = std::function<void(const QDBusMessage&)>;

/// `replied` gets the reply or the error in a later turn of the event loop, while `context` lives.
void callOnBus(const QDBusMessage& call, QObject* context, BusHandler replied);

namespace Portal {

/// A call of the desktop portal. An `interface` is named without its prefix: "Settings".
QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments);

/// Hands each such signal of the portal to `heard`, while `context` lives.
void listen(const QString& interface, const QString& signal, QObject* context, BusHandler heard);

/// The code of a granted request, and of one that the portal refused or could not be asked.
inline constexpr uint granted = 0;
inline constexpr uint refused = 2;

/// Calls a method that answers through a request, adding the option that names it to `options`, its last argument.
/// `answered` gets the code and the results, or `refused` when the portal is missing or the call fails.
void request(const QString& interface, const QString& method, QVariantList arguments, QVariantMap options,
             QObject* context, std::function<void(uint, const QVariantMap&)> answered);

/// Calls a method that creates a session, adding the options that name it as its last argument. `opened` gets the
/// session's object path; `failed`, if given, runs instead if the portal is missing or refuses. A session ends with
/// the program.
void openSession(const QString& interface, const QString& method, QVariantList arguments, QObject* context,
                 std::function<void(const QString&)> opened, std::function<void()> failed = {});

/// Passes the signals that it is connected to on to a function, because Qt's bus only connects to slots.
class Listener : public QObject {
    Q_OBJECT

public:
    Listener(const QString& path, const QString& interface, const QString& signal, QObject* context, BusHandler heard);

private slots:
    void hear(const QDBusMessage& message) { m_heard(message); }

private:
    BusHandler m_heard;
};

} // namespace Portal

} // namespace velisto
