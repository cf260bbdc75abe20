#pragma once

#include "platform/HostClock.h"

#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <stop_token>

struct pa_context;
struct pa_operation;
struct pa_threaded_mainloop;
struct timeval;

namespace velisto {

/// The link to the sound server, and the thread on which libpulse calls back.
///
/// Every call into libpulse, and every function here, needs the lock: `std::scoped_lock lock(connection)`. Callbacks
/// run with the lock held; they only copy samples or note a state and call `wake`, and they never wait.
class PulseConnection {
public:
    /// How long a server may stay silent before it counts as gone.
    static constexpr std::chrono::milliseconds patience{2000};

    /// Does not connect yet. `stateChanged` is a callback: the link has come up or has broken.
    explicit PulseConnection(std::function<void()> stateChanged = {});
    ~PulseConnection();
    Q_DISABLE_COPY_MOVE(PulseConnection)

    void lock();
    void unlock();

    /// The ready context, or null without a server. Connects first, and waits for that, if there is no link yet or the
    /// server has died. Streams and subscriptions of a broken link do not carry over.
    pa_context* connect(const std::stop_token& stop = {});

    bool isConnected() const;
    /// The server is there, but has turned this program away.
    bool wasRefused() const;

    /// Gives up the lock until `condition` holds after a `wake`. False when stopped or out of patience.
    bool waitUntil(const std::function<bool()>& condition, const std::stop_token& stop = {});
    void wake();

    /// Takes over `operation`, which may be null, and waits for its end. Its callback is not called afterwards.
    bool await(pa_operation* operation);

    /// The moment of a timing report, which the server stamps with the wall clock.
    static HostTime hostTimeOf(const timeval& stamp);

private:
    void disconnect();

    const std::function<void()> m_stateChanged;
    pa_threaded_mainloop* const m_loop;
    pa_context* m_context = nullptr;
    std::condition_variable_any m_progress;
};

} // namespace velisto
