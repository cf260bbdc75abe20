#pragma once

#include "support/Support.h"

#include <QImage>
#include <QProcess>

// The real servers that a test starts for itself. Each is ready when its constructor returns (or that throws), is
// found through the environment by this process and its children, and ends with its owner.
namespace velisto {

/// A child process that ends with this object, and also when the test crashes.
class Service : public QProcess {
public:
    Service();
    ~Service() override;

    void launch(const QString& program, const QStringList& arguments);

    /// The next line of its standard output.
    QByteArray awaitLine();

    /// Ends it without warning, as a crash would.
    void crash();
};

/// Sets an environment variable until it is destroyed.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value);
    ~ScopedVariable();
    Q_DISABLE_COPY_MOVE(ScopedVariable)

private:
    const char* m_name;
    std::optional<QByteArray> m_before;
};

/// Xvfb with a window manager that owns no keys. For child processes; the test's own widgets stay off screen.
class PrivateDisplay {
public:
    explicit PrivateDisplay(QSize size = {1920, 1200});

private:
    TestFolder m_folder;
    Service m_server;
    std::optional<ScopedVariable> m_display;
    Service m_windowManager;
};

/// Weston with one output and nothing on its desktop but `desktop`, for programs that run on Wayland
/// (QT_QPA_PLATFORM=wayland). It offers no portal. Headless it has no keyboard and no pointer; with `keyboard` it runs
/// in a window on Xvfb instead, and passes on what xdotool types there.
class PrivateCompositor {
public:
    static constexpr QRgb desktop = 0xFF204060;

    explicit PrivateCompositor(QSize size = {1920, 1200}, bool keyboard = false);

    /// The whole output, as a user would see it; null if it cannot be taken.
    QImage screenshot() const;

private:
    std::optional<PrivateDisplay> m_host;
    TestFolder m_folder;
    Service m_server;
    std::optional<ScopedVariable> m_display;
};

/// A session bus that starts no services on demand.
class PrivateBus {
public:
    PrivateBus();

    QString address() const { return m_address; }

private:
    TestFolder m_folder;
    Service m_daemon;
    QString m_address;
    std::optional<ScopedVariable> m_variable;
};

/// An unlocked, empty gnome-keyring.
class PrivateKeyring {
public:
    PrivateKeyring();

private:
    PrivateBus m_bus;
    Service m_daemon;
};

/// A real file system that is full after 64 KB. It needs user namespaces, which some machines forbid.
class SmallDisk {
public:
    static bool isAvailable();

    SmallDisk();

    QString path() const;

private:
    TestFolder m_mountPoint;
    Service m_holder; ///< The mount is seen only through this process.
};

/// PulseAudio at 48 kHz with
///  - the default sink "speaker", to be overheard on "speaker.monitor",
///  - the default source "mic", which hears what is played into the sink "micfeed",
///  - the source "pipemic", which reads mono floats from `micPipe()`.
class PrivateSoundServer {
public:
    PrivateSoundServer();

    QString micPipe() const { return m_folder / "mic.fifo"; }
    void crash() { m_server.crash(); }

private:
    TestFolder m_folder;
    Service m_server;
    ScopedVariable m_variable;
};

} // namespace velisto
