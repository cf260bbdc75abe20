#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace velisto {

/// A key that acts together with Ctrl+Alt, whichever program has the keyboard.
struct HotKey {
    QString id;    ///< The desktop remembers the user's own choice of keys under it.
    QString title; ///< For the desktop's list of shortcuts.
    Qt::Key key;   ///< A letter, an arrow, Space or Backspace.
    std::function<void()> action;
};

/// Why the program holds none of its hot keys.
enum class HotKeysMissing {
    desktop, ///< The desktop offers no way, or refuses. The keys still reach the program's own windows.
    taken,   ///< Another program holds them all, and gets them wherever they are pressed.
};

/// Holds hot keys while it lives: by a key grab on X11, through the desktop's portal on Wayland. Each press runs its
/// action once, on the main thread. A combination that the desktop or another program owns is skipped silently.
class HotKeys {
public:
    /// `unavailable` runs once, later, when the program can hold none of them: without the portal, when the portal
    /// refuses, or when every grab fails.
    explicit HotKeys(const QList<HotKey>& keys, std::function<void(HotKeysMissing)> unavailable = {});

private:
    std::unique_ptr<QObject> m_source;
};

} // namespace velisto
