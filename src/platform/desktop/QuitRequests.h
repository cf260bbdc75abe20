#pragma once

#include <QSocketNotifier>

#include <functional>

namespace velisto {

/// Turns the ways in which the machine ends a program into a call of `quit` on the main thread, so that a running take
/// is still saved: SIGTERM, SIGINT, SIGHUP and the portal's word that the user is logging out. (An X11 session manager
/// needs nothing here: Qt quits at its word.) There is at most one at a time.
class QuitRequests : public QObject {
public:
    explicit QuitRequests(std::function<void()> quit);
    ~QuitRequests() override;

private:
    void watchLogout();

    std::function<void()> m_quit;
    QSocketNotifier m_signalled{QSocketNotifier::Read};
};

} // namespace velisto
