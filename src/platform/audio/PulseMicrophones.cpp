/*
 * Lists the sound server's inputs, keeps that list current and opens captures on them. The first
 * list is made in the constructor and later ones through `m_listing`; each listing also connects
 * if needed and subscribes to changes. Events from the server and the link arrive on the
 * connection's thread, and `refreshSoon` queues their effect to the main thread. Monitors of
 * speakers are left out throughout.
 */
#include "platform/audio/PulseMicrophones.h"

#include "platform/audio/PulseCapture.h"

#include <pulse/pulseaudio.h>

namespace velisto {

namespace {

constexpr std::chrono::seconds reconnectInterval{2};
constexpr uint32_t usualRate = 48000;

struct Source {
    AudioInput input;
    uint32_t rate = 0;
    bool isMonitor = false; ///< Overhears a speaker.
};

// libpulse calls this once for each source, then without `info` at the end or on an error. The uid
// is the server's name for the source, which is also what opening a stream takes.
void collectSource(pa_context*, const pa_source_info* info, int, void* sources)
{
    if (!info || info->sample_spec.channels < 1)
        return;
    const QString uid(info->name);
    const QString name(info->description);
    static_cast<QList<Source>*>(sources)->append({{uid, name.isEmpty() ? uid : name},
                                                  info->sample_spec.rate > 0 ? info->sample_spec.rate : usualRate,
                                                  info->monitor_of_sink != PA_INVALID_INDEX});
}

QList<Source> microphonesOf(PulseConnection& connection, pa_context* context)
{
    QList<Source> sources;
    // The wait ends before `sources` goes out of scope, and `await` cancels a late operation. If
    // it fails, the list holds just what had arrived.
    connection.await(pa_context_get_source_info_list(context, collectSource, &sources));
    sources.removeIf([](const Source& source) { return source.isMonitor; });
    return sources;
}

/// A server without microphones makes a speaker's monitor its default, which would record the film.
std::optional<Source> chooseSource(PulseConnection& connection, pa_context* context, const QString& uid)
{
    QList<Source> candidates;
    // The order of the candidates is the order of preference: the wanted input, the default, then
    // the rest. If the wanted one is gone and the default is a monitor, the first microphone
    // listed is taken. Duplicates do no harm, since the first match wins.
    for (const QString& name : {uid, QString("@DEFAULT_SOURCE@")}) {
        if (!name.isEmpty())
            connection.await(
                pa_context_get_source_info_by_name(context, qUtf8Printable(name), collectSource, &candidates));
    }
    candidates += microphonesOf(connection, context);
    const auto chosen = std::ranges::find(candidates, false, &Source::isMonitor);
    return chosen == candidates.end() ? std::nullopt : std::optional(*chosen);
}

} // namespace

PulseMicrophones::PulseMicrophones()
{
    inputs = listAndSubscribe({});
    // Looks again only while the list is empty; otherwise the subscription reports changes.
    connect(&m_reconnect, &QTimer::timeout, this, [this] {
        if (inputs().isEmpty())
            refresh();
    });
    m_reconnect.start(reconnectInterval);
}

Microphones::Access PulseMicrophones::access()
{
    const std::scoped_lock lock(m_connection);
    // Only a refusal counts as denied. Without any server, access is authorized and `capture`
    // fails with `noDevice` instead.
    return !m_connection.connect() && m_connection.wasRefused() ? Access::denied : Access::authorized;
}

void PulseMicrophones::requestAccess(std::function<void(bool)> answer)
{
    // The timer lets this call return before the answer is given, and drops the answer if this
    // object is destroyed first.
    QTimer::singleShot(0, this, [this, answer = std::move(answer)] { answer(access() == Access::authorized); });
}

Result<std::unique_ptr<MicCapture>> PulseMicrophones::capture(const QString& uid, AudioInbox& inbox,
                                                              MicCapture::FailureHandler failed)
{
    // Connecting, choosing and opening all need the lock, and each gives it up while it waits.
    const std::scoped_lock lock(m_connection);
    pa_context* const context = m_connection.connect();
    const std::optional<Source> source = context ? chooseSource(m_connection, context, uid) : std::nullopt;
    if (!source)
        return fail(MicCapture::Failure::noDevice());
    auto capture = std::make_unique<PulseCapture>(m_connection, source->rate, inbox, std::move(failed));
    // The chosen source's uid is used, as it may differ from the one asked for. On failure the
    // capture is destroyed while the lock is still held; its destructor takes it again, which
    // works because the main loop's lock is recursive.
    if (!capture->open(context, source->input.uid))
        return fail(MicCapture::Failure::cannotAdd());
    return capture;
}

QList<AudioInput> PulseMicrophones::listAndSubscribe(const std::stop_token& stop)
{
    const std::scoped_lock lock(m_connection);
    pa_context* const context = m_connection.connect(stop);
    if (!context)
        return {};
    const auto onEvent = [](pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
        static_cast<PulseMicrophones*>(self)->refreshSoon();
    };
    // Subscribing comes before listing, so a device plugged in between causes an event and a new
    // list instead of being missed. A new context needs this again.
    pa_context_set_subscribe_callback(context, onEvent, this);
    if (pa_operation* const subscribing = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SOURCE, nullptr, nullptr))
        pa_operation_unref(subscribing);

    QList<AudioInput> list;
    for (const Source& source : microphonesOf(m_connection, context))
        list.append(source.input);
    return list;
}

/// Called on the audio thread.
void PulseMicrophones::refreshSoon()
{
    // Without a link there is nothing to list, and asking at once would knock at a refusing server for ever.
    const bool connected = m_connection.isConnected();
    // The link's state is read above, where the callback already holds the lock. A broken link
    // empties the list, which sets the timer looking for a server again.
    QMetaObject::invokeMethod(
        this, [this, connected] { connected ? refresh() : inputs.set({}); }, Qt::QueuedConnection);
}

void PulseMicrophones::refresh()
{
    m_listing.start([this](const std::stop_token& stop) { return listAndSubscribe(stop); },
                    [this](QList<AudioInput> list) { inputs = std::move(list); });
}

} // namespace velisto
