/*
 * Runs libpulse's threaded main loop and keeps one context on it. The object is itself the lock
 * that standard guards and the condition variable take, so a waiting caller lets the loop's thread
 * work. Callbacks there note a change and call `wake`, upon which `waitUntil` checks its condition
 * again.
 */
#include "platform/audio/PulseConnection.h"

#include <pulse/pulseaudio.h>

namespace velisto {

PulseConnection::PulseConnection(std::function<void()> stateChanged)
    : m_stateChanged(std::move(stateChanged))
    , m_loop(pa_threaded_mainloop_new())
{
    Q_CHECK_PTR(m_loop);
    pa_threaded_mainloop_start(m_loop);
}

PulseConnection::~PulseConnection()
{
    // Stopping ends the thread, so no callback can run while the context is taken down. It must be
    // called without the lock, and the loop is freed last because the context uses it.
    pa_threaded_mainloop_stop(m_loop);
    disconnect();
    pa_threaded_mainloop_free(m_loop);
}

void PulseConnection::lock()
{
    pa_threaded_mainloop_lock(m_loop);
}

void PulseConnection::unlock()
{
    pa_threaded_mainloop_unlock(m_loop);
}

pa_context* PulseConnection::connect(const std::stop_token& stop)
{
    const auto isAlive = [this] { return m_context && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)); };
    if (!isAlive()) {
        disconnect();
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Velisto");
        // A context that fails is kept until the next attempt, so that `wasRefused` can read its
        // error. The flag keeps libpulse from starting a server by itself.
        if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return nullptr;
        const auto onState = [](pa_context* context, void* data) {
            auto& self = *static_cast<PulseConnection*>(data);
            const pa_context_state_t state = pa_context_get_state(context);
            if (self.m_stateChanged && (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)))
                self.m_stateChanged();
            self.wake();
        };
        // The caller's lock holds the loop's thread back until the callback is in place.
        pa_context_set_state_callback(m_context, onState, this);
    }
    waitUntil([&] { return isConnected() || !isAlive(); }, stop);
    return isConnected() ? m_context : nullptr;
}

bool PulseConnection::isConnected() const
{
    return m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

bool PulseConnection::wasRefused() const
{
    return m_context && pa_context_errno(m_context) == PA_ERR_ACCESS;
}

bool PulseConnection::waitUntil(const std::function<bool()>& condition, const std::stop_token& stop)
{
    // The condition is checked before the first sleep, so a `wake` that came earlier is not
    // missed.
    return m_progress.wait_for(*this, stop, patience, condition);
}

void PulseConnection::wake()
{
    m_progress.notify_all();
}

bool PulseConnection::await(pa_operation* operation)
{
    if (!operation)
        return false;
    pa_operation_set_state_callback(
        operation, [](pa_operation*, void* self) { static_cast<PulseConnection*>(self)->wake(); }, this);
    // Cancelling keeps the operation's callback from running later with pointers to a caller's
    // locals that no longer exist.
    if (!waitUntil([&] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }))
        pa_operation_cancel(operation);
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return done;
}

HostTime PulseConnection::hostTimeOf(const timeval& stamp)
{
    const std::chrono::microseconds age(pa_timeval_age(&stamp));
    return HostClock().now() - age;
}

void PulseConnection::disconnect()
{
    if (!m_context)
        return;
    // Disconnecting changes the state too, and would otherwise be reported as a broken link.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(std::exchange(m_context, nullptr));
}

} // namespace velisto
