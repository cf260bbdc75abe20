/*
 * Merges bursts of `changed` signals into single queued calls of `refresh`, by means of one flag
 * that all the sources share.
 */
#include "base/Observable.h"

#include <memory>

namespace velisto {

void observe(std::initializer_list<const Observable*> sources, QObject* context, std::function<void()> refresh)
{
    struct Subscription {
        std::function<void()> refresh;
        bool due = false;
    };
    const auto subscription = std::make_shared<Subscription>(Subscription{std::move(refresh)});
    const auto run = [subscription] {
        // Cleared before the call, so that a change made during `refresh` queues another one
        // instead of being lost.
        subscription->due = false;
        subscription->refresh();
    };
    for (const Observable* source : sources) {
        QObject::connect(source, &Observable::changed, context, [subscription, context, run] {
            if (!std::exchange(subscription->due, true))
                QMetaObject::invokeMethod(context, run, Qt::QueuedConnection);
        });
    }
    subscription->refresh();
}

} // namespace velisto
