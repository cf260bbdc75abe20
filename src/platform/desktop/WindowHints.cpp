/*
 * Tells from the name of Qt's platform plugin what windows can do, and makes a window float.
 * Staying on top is a flag of Qt; showing on every desktop takes a message to the X11 window
 * manager over Qt's own connection, and is skipped where Qt has no X11 interface.
 */
#include "platform/desktop/WindowHints.h"

#include "platform/desktop/XcbReply.h"

#include <QGuiApplication>
#include <QWindow>

#include <string_view>

#include <xcb/xcb.h>

namespace velisto {

namespace {

constexpr uint32_t allDesktops = 0xFFFFFFFF;
constexpr uint32_t askedByApplication = 1;
constexpr uint8_t bitsPerValue = 32;

// Waits for the server. A name that it does not know yet is created, so `XCB_ATOM_NONE` means that
// the call failed.
xcb_atom_t atom(xcb_connection_t* connection, std::string_view name)
{
    const auto request = xcb_intern_atom(connection, 0, name.size(), name.data());
    const auto reply = ownedReply(xcb_intern_atom_reply(connection, request, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

uint32_t currentDesktop(xcb_connection_t* connection, xcb_window_t root)
{
    const auto request =
        xcb_get_property(connection, 0, root, atom(connection, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 0, 1);
    const auto reply = ownedReply(xcb_get_property_reply(connection, request, nullptr));
    // Desktops count from 0, so the first one stands in when the window manager does not publish
    // the property.
    return reply && reply->value_len == 1 ? *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) : 0;
}

void setOnAllDesktops(xcb_connection_t* connection, const QWindow& window, bool onAll)
{
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto tree = ownedReply(xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr));
    if (!tree)
        return;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = bitsPerValue;
    message.window = id;
    message.type = atom(connection, "_NET_WM_DESKTOP");
    // A window that stops floating stays on the desktop in view: on the third, the value is 2.
    message.data.data32[0] = onAll ? allDesktops : currentDesktop(connection, tree->root);
    message.data.data32[1] = askedByApplication;
    // Goes to the root window with these masks because the window manager listens there; it
    // carries out the change.
    xcb_send_event(connection, 0, tree->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // Without this the message could lie in xcb's buffer until something else is sent.
    xcb_flush(connection);
}

} // namespace

bool windowsCanFloat()
{
    // The prefix also covers variants such as "wayland-egl".
    return !QGuiApplication::platformName().startsWith("wayland");
}

bool windowsCanBeTranslucent()
{
    return windowsCanFloat();
}

bool windowsCanBeMoved()
{
    return windowsCanFloat();
}

void setFloating(QWindow& window, bool floating)
{
    if (!window.isVisible() || window.flags().testFlag(Qt::WindowStaysOnTopHint) == floating)
        return;
    window.setFlag(Qt::WindowStaysOnTopHint, floating);
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        setOnAllDesktops(x11->connection(), window, floating);
}

} // namespace velisto
