/*
 * Grabs key combinations on the root windows of an X server and runs their actions as presses
 * arrive. Key symbols are turned into the key codes of the current layout, and the codes into
 * grabs; a socket notifier then wakes the object when the connection has something to read. A
 * press must pass the checks for repeats and modifiers before its action is queued. When the
 * keyboard mapping changes, codes and grabs are made anew.
 */
#include "platform/desktop/HotKeySources.h"
#include "platform/desktop/XcbReply.h"

#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace velisto {

namespace {

constexpr uint16_t ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
constexpr uint16_t capsLock = XCB_MOD_MASK_LOCK;
constexpr uint16_t numLock = XCB_MOD_MASK_2;
// X11 matches the modifiers of a grab exactly, so a key code is grabbed once for each state of the
// two locks: four grabs on each screen.
constexpr std::array<uint16_t, 4> lockStates{0, capsLock, numLock, capsLock | numLock};
// The modifiers compared on a press. The locks are left out, so they do not matter, while an extra
// Shift makes the press fail.
constexpr uint16_t heldModifiers = ctrlAlt | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4;

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

/// Has a connection of its own, so the keys never pass through Qt's windows and the grabs end with it.
class KeyGrab : public QObject {
public:
    KeyGrab(Connection connection, QList<HotKey> keys, const MissingReport& unavailable)
        : m_connection(std::move(connection))
        , m_keys(std::move(keys))
        , m_readable(xcb_get_file_descriptor(m_connection.get()), QSocketNotifier::Read)
    {
        connect(&m_readable, &QSocketNotifier::activated, this, &KeyGrab::readEvents);
        // Zero also results when the layout has none of the keys. If only some grabs are refused,
        // nothing is reported.
        if (grab() == 0)
            unavailable(HotKeysMissing::taken);
        // While `grab` waited for its answers, xcb may have moved events from the socket into its
        // own queue, where the notifier cannot see them.
        readEvents();
    }

private:
    /// Returns how many grabs hold.
    int grab();
    void readEvents();
    void pressed(const xcb_key_press_event_t& press);

    // Stands before the notifier, which takes its descriptor from it and must be destroyed before
    // it closes.
    Connection m_connection;
    QList<HotKey> m_keys;
    QSocketNotifier m_readable;
    std::map<xcb_keycode_t, std::function<void()>> m_actions;
    xcb_key_release_event_t m_lastRelease = {};
};

int KeyGrab::grab()
{
    xcb_connection_t* connection = m_connection.get();
    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> layout(xcb_key_symbols_alloc(connection),
                                                                                     xcb_key_symbols_free);
    m_actions.clear();
    for (const HotKey& key : m_keys) {
        const auto codes = ownedReply(xcb_key_symbols_get_keycode(layout.get(), KeySymbol::of(key.key).number));
        // A symbol can sit on several key codes, and all of them get the action. The list is null
        // when the layout lacks the symbol.
        for (const xcb_keycode_t* code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code)
            m_actions[*code] = key.action;
    }
    std::vector<xcb_void_cookie_t> grabs;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem; xcb_screen_next(&screens)) {
        const xcb_window_t root = screens.data->root;
        // Gives up this connection's earlier grabs, or the codes of the old layout would stay
        // grabbed after a change.
        xcb_ungrab_key(connection, XCB_GRAB_ANY, root, XCB_MOD_MASK_ANY);
        for (const auto& [code, action] : m_actions) {
            for (const uint16_t locks : lockStates) {
                grabs.push_back(xcb_grab_key_checked(connection, 0, root, ctrlAlt | locks, code, XCB_GRAB_MODE_ASYNC,
                                                     XCB_GRAB_MODE_ASYNC));
            }
        }
    }
    // The first check waits for the answers to all; a combination that another program holds is refused.
    return static_cast<int>(std::ranges::count_if(
        grabs, [connection](xcb_void_cookie_t grab) { return !ownedReply(xcb_request_check(connection, grab)); }));
}

void KeyGrab::readEvents()
{
    while (const auto event = ownedReply(xcb_poll_for_event(m_connection.get()))) {
        if (event->response_type == XCB_KEY_PRESS)
            pressed(*reinterpret_cast<const xcb_key_press_event_t*>(event.get()));
        else if (event->response_type == XCB_KEY_RELEASE)
            m_lastRelease = *reinterpret_cast<const xcb_key_release_event_t*>(event.get());
        else if (event->response_type == XCB_MAPPING_NOTIFY)
            grab();
    }
    // A broken connection can leave its socket readable for good, and the notifier would fire
    // without end.
    if (xcb_connection_has_error(m_connection.get()))
        m_readable.setEnabled(false);
}

void KeyGrab::pressed(const xcb_key_press_event_t& press)
{
    // A held key repeats as a release and a press with one time stamp.
    const bool repeats = press.detail == m_lastRelease.detail && press.time == m_lastRelease.time;
    const auto found = m_actions.find(press.detail);
    // Queued, so an action runs after the events are read, and may even delete this object.
    if (!repeats && (press.state & heldModifiers) == ctrlAlt && found != m_actions.end())
        QMetaObject::invokeMethod(this, found->second, Qt::QueuedConnection);
}

} // namespace

std::unique_ptr<QObject> grabOnX11(const QList<HotKey>& keys, const MissingReport& unavailable)
{
    // `xcb_connect` returns an object even when it fails, and that one must be disconnected too.
    Connection connection(xcb_connect(nullptr, nullptr), xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return nullptr;
    return std::make_unique<KeyGrab>(std::move(connection), keys, unavailable);
}

} // namespace velisto
