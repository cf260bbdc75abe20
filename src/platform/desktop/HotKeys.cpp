#include "platform/desktop/HotKeys.h"

#include "platform/desktop/HotKeySources.h"

#include <QCoreApplication>

#include <X11/keysym.h>

namespace velisto {

// A Wayland desktop has an X server too, but its grabs hold only while another X11 program has the keyboard.
HotKeys::HotKeys(const QList<HotKey>& keys, std::function<void(HotKeysMissing)> unavailable)
{
    if (keys.isEmpty())
        return;
    // Once, and never from within this constructor.
    const MissingReport report = [unavailable =
                                      std::make_shared<MissingReport>(std::move(unavailable))](HotKeysMissing why) {
        if (*unavailable) {
            QMetaObject::invokeMethod(
                qApp, [tell = std::exchange(*unavailable, {}), why] { tell(why); }, Qt::QueuedConnection);
        }
    };
    m_source =
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? grabOnX11(keys, report) : bindThroughPortal(keys, report);
    if (!m_source)
        report(HotKeysMissing::desktop);
}

KeySymbol KeySymbol::of(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Space:
        return {XK_space, "space"};
    case Qt::Key_Backspace:
        return {XK_BackSpace, "BackSpace"};
    case Qt::Key_Left:
        return {XK_Left, "Left"};
    case Qt::Key_Right:
        return {XK_Right, "Right"};
    case Qt::Key_Up:
        return {XK_Up, "Up"};
    case Qt::Key_Down:
        return {XK_Down, "Down"};
    default:
        const QChar letter = QChar(static_cast<char16_t>(key)).toLower();
        return {letter.unicode(), letter};
    }
}

} // namespace velisto
