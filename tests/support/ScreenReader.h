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
        QRect place; ///< On the screen.
        bool enabled = false;
    };

    explicit ScreenReader(const QString& busAddress);
    ~ScreenReader() override;

    /// Whatever is showing and has a name, from top to bottom. Programs only join while the event loop runs.
    QList<Element> read() const;

private:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    QString m_address;
    QDBusConnection m_bus;
};

} // namespace velisto
