#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QRect>

namespace velisto {

/// Reads the windows of the Qt programs on a session bus over AT-SPI. It stands in for the desktop's accessibility
/// service too: programs that run with QT_LINUX_ACCESSIBILITY_ALWAYS_ON begin to describe themselves when it appears.
class ScreenReader : private QDBusVirtualObject {
public:
    struct Element {
        QString name;
        QString description;
        QRect place; ///< On the screen. On Wayland, in its window.
        bool enabled = false;
        bool checked = false;
        bool focused = false; ///< It has the keyboard.
        bool shown = true;
        QString role;         ///< As AT-SPI names it: "push button", "combo box".
        QString title;        ///< Of the label that names it, as the title of a form row names its control.
        bool isTitle = false; ///< It names another element, and a screen reader reads it with that one.
        QString window;       ///< The name of its window.
        QString program;      ///< Where it lives on the bus.
        QString path;
    };

    explicit ScreenReader(const QString& busAddress);
    ~ScreenReader() override;

    /// Whatever is showing and has a name or a title, from top to bottom. Programs only join while the event loop runs.
    /// With `hidden`, also the entries of closed menus, after what is shown.
    QList<Element> read(bool hidden = false) const;

    /// Presses a button or chooses a menu entry, as a screen reader's user can, with no keyboard or pointer.
    void act(const Element& element) const;

    /// Does what the action of that name ("Press", "Toggle") of `element` does. False if it has no such action.
    bool act(const Element& element, const QString& action) const;
    /// Sets the value of a slider or a spin box. False if it has none.
    bool setValue(const Element& element, double value) const;
    /// Puts `text` in place of what a text field holds. False if it offers no writing or refuses it.
    bool write(const Element& element, const QString& text) const;

private:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    QString m_address;
    QDBusConnection m_bus;
};

} // namespace velisto
