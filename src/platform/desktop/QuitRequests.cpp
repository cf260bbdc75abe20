/*
 * Turns termination signals and the portal's session states into one callback. The signal handler
 * only raises a counter, and a notifier reads it in the event loop, where ordinary code may run.
 */
#include "platform/desktop/QuitRequests.h"

#include "platform/desktop/Bus.h"

#include <QDBusArgument>
#include <QDBusConnection>

#include <array>
#include <cerrno>
#include <csignal>

#include <sys/eventfd.h>

namespace velisto {

namespace {

constexpr std::array quitSignals{SIGTERM, SIGINT, SIGHUP};

enum SessionState : uint { askingToEnd = 2, ending = 3 };

/// Never closed, because a handler may be running on any thread.
int signalCounter = -1;

void countSignal(int /*number*/)
{
    // The write may change `errno`, which the interrupted code may be about to read.
    const int interrupted = errno;
    eventfd_write(signalCounter, 1);
    errno = interrupted;
}

} // namespace

QuitRequests::QuitRequests(std::function<void()> quit)
    : m_quit(std::move(quit))
{
    // Made before the handlers that write to it, and used again by a later object.
    if (signalCounter < 0)
        signalCounter = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_signalled.setSocket(signalCounter);
    m_signalled.setEnabled(true);
    connect(&m_signalled, &QSocketNotifier::activated, this, [this] {
        eventfd_t count = 0;
        // Reading resets the counter, so three signals that came before it make one call.
        if (eventfd_read(signalCounter, &count) == 0)
            m_quit();
    });
    for (const int number : quitSignals)
        std::signal(number, countSignal);
    watchLogout();
}

QuitRequests::~QuitRequests()
{
    for (const int number : quitSignals)
        std::signal(number, SIG_DFL);
}

void QuitRequests::watchLogout()
{
    // Listens before the monitor session is asked for, so its first signal is not missed.
    Portal::listen("Inhibit", "StateChanged", this, [this](const QDBusMessage& change) {
        const QVariant session = change.arguments().value(0);
        const uint state = qdbus_cast<QVariantMap>(change.arguments().value(1)).value("session-state").toUInt();
        // Only an acknowledgement: the logout can still be called off, so quitting waits for
        // `ending`.
        if (state == askingToEnd)
            QDBusConnection::sessionBus().send(Portal::call("Inhibit", "QueryEndResponse", {session}));
        else if (state == ending)
            m_quit();
    });
    const QString noWindow;
    Portal::openSession("Inhibit", "CreateMonitor", {noWindow}, this, [](const QString&) {});
}

} // namespace velisto
