/*
 * Carries work to one worker thread and its results back to the thread that owns the job. A run
 * waits in `m_waiting` until `serve` takes it; its outcome then becomes a letter that
 * `deliverNext` opens, called through the queued signal or by `finish`. `m_mutex` guards both
 * queues and the stop source, while work, handlers and stop requests run outside it.
 */
#include "base/Job.h"

namespace velisto {

Job::Job(Policy policy)
    : m_policy(policy)
{
    QObject::connect(
        &m_mainThread, &JobMailbox::posted, &m_mainThread, [this] { deliverNext(); }, Qt::QueuedConnection);
}

Job::~Job()
{
    cancel();
}

void Job::cancel()
{
    std::unique_lock lock(m_mutex);
    // Later runs get the fresh source. Letters of earlier runs keep a token of the old one, so
    // `deliverNext` drops them.
    std::stop_source stop = std::exchange(m_stop, {});
    const std::deque<Run> dropped = std::exchange(m_waiting, {});
    lock.unlock();
    stop.request_stop();
    // Dropped runs and letters never reach the decrement in `handOver`, so the count is reset
    // here.
    m_undelivered = 0;
}

void Job::finish()
{
    while (isRunning()) {
        std::unique_lock lock(m_mutex);
        m_progress.wait(lock, [this] { return !m_letters.empty(); });
        lock.unlock();
        deliverNext();
    }
}

bool Job::isRunning() const
{
    return m_undelivered > 0;
}

void Job::enqueue(std::function<void(std::stop_token)> work, std::function<void()> done)
{
    if (m_policy == Policy::newestWins)
        cancel();
    if (!m_worker.joinable())
        m_worker = std::jthread([this](const std::stop_token& quit) { serve(quit); });
    ++m_undelivered;
    auto handOver = [this, done = std::move(done)] {
        // Counted down before `done`, which may therefore start a new run or find the job idle.
        --m_undelivered;
        done();
    };
    const std::scoped_lock lock(m_mutex);
    m_waiting.push_back({std::move(work), std::move(handOver)});
    m_progress.notify_all();
}

void Job::serve(const std::stop_token& quit)
{
    std::unique_lock lock(m_mutex);
    while (m_progress.wait(lock, quit, [this] { return !m_waiting.empty(); })) {
        Run run = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Taken under the same lock as the run: a cancel either still finds the run waiting or
        // stops this token.
        m_current = m_stop.get_token();
        lock.unlock();
        run.work(m_current);
        // What the run has captured is released with `done`, on the main thread.
        run.work = nullptr;
        post(std::move(run.done));
        lock.lock();
    }
}

void Job::post(std::function<void()> deliver)
{
    const std::scoped_lock lock(m_mutex);
    m_letters.push_back({m_current, std::move(deliver)});
    m_progress.notify_all();
    emit m_mainThread.posted();
}

void Job::deliverNext()
{
    std::unique_lock lock(m_mutex);
    if (m_letters.empty())
        return; // `finish` came first.
    const Letter letter = std::move(m_letters.front());
    m_letters.pop_front();
    lock.unlock();
    if (!letter.cancelled.stop_requested())
        letter.deliver();
}

bool sleepFor(std::chrono::milliseconds duration, const std::stop_token& stop)
{
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

} // namespace velisto
