#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace velisto {

/// Tells the thread that owns a `Job` that a result or some progress waits. The connection is made on that thread and
/// the worker only emits, so that nothing which the worker builds is read by the other thread behind the back of the
/// thread sanitizer, which cannot see Qt's own queue.
class JobMailbox : public QObject {
    Q_OBJECT
signals:
    void posted();
};

/// Runs slow work on a worker thread and hands the result to the main thread, only while the job lives.
/// The runs of one job never overlap. Declare a job after the members that its work uses, so that it ends first.
class Job {
public:
    enum class Policy {
        newestWins, ///< Starting a run cancels those before it.
        queued,     ///< Every run is carried out, in order.
    };

    explicit Job(Policy policy = Policy::newestWins);
    /// Cancels, and waits for the worker to return.
    ~Job();
    Q_DISABLE_COPY_MOVE(Job)

    /// Calls `work(std::stop_token)` on the worker and then `done` with its result on the main thread.
    template <typename Work, typename Done>
    void start(Work work, Done done)
    {
        struct Call {
            Work work;
            Done done;
            std::optional<std::invoke_result_t<Work&, std::stop_token>> result;
        };
        const auto call = std::make_shared<Call>(Call{std::move(work), std::move(done), std::nullopt});
        enqueue([call](std::stop_token stop) { call->result.emplace(call->work(std::move(stop))); },
                [call] { call->done(std::move(*call->result)); });
    }

    /// Wraps `handler` for the work to report progress through: each call runs it on the main thread, in order and
    /// before `done`, unless the run has been cancelled.
    template <typename Handler>
    auto relay(Handler handler)
    {
        return [this, handler](auto... values) { post([handler, values...] { handler(values...); }); };
    }

    /// Asks every run to stop. Nothing more is heard of them.
    void cancel();

    /// Blocks until every run has returned, and hands over the results before it returns.
    void finish();

    /// Some run has neither handed over its result nor been cancelled.
    bool isRunning() const;

private:
    struct Run {
        std::function<void(std::stop_token)> work;
        std::function<void()> done;
    };
    struct Letter {
        std::stop_token cancelled;
        std::function<void()> deliver;
    };

    void enqueue(std::function<void(std::stop_token)> work, std::function<void()> done);
    void serve(const std::stop_token& quit);
    void post(std::function<void()> deliver);
    void deliverNext();

    const Policy m_policy;
    int m_undelivered = 0; ///< Main thread only.
    JobMailbox m_mainThread;

    std::mutex m_mutex;
    std::condition_variable_any m_progress;
    std::stop_source m_stop;   ///< Shared by the runs since the last cancel.
    std::stop_token m_current; ///< Of the run on the worker.
    std::deque<Run> m_waiting;
    std::deque<Letter> m_letters;

    std::jthread m_worker;
};

/// Waits on a worker. Returns false, early, when a stop is requested.
bool sleepFor(std::chrono::milliseconds duration, const std::stop_token& stop);

} // namespace velisto
