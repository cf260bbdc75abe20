/*
 * Starts servers as child processes and points this process's environment at them. A constructor
 * typically writes a configuration into its own folder, launches the program, waits for a sign
 * that it is usable and sets the variable through which clients find it. Programs started later
 * inherit that variable, so a server must exist before its clients. Members are destroyed in
 * reverse order: the variable is restored before its server stops, and the folder goes last.
 */
#include "support/Services.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <stdexcept>

#include <sys/prctl.h>

namespace velisto {

namespace {

// For servers that do not announce themselves on standard output. The event loop runs between
// checks, and `what` serves only the message.
void awaitReady(const char* what, const std::function<bool()>& isReady)
{
    if (!waitUntil(isReady))
        throw std::runtime_error(std::string(what) + " did not start");
}

// Unlike `runTool`, this does not throw when the tool fails. While a server is still starting, a
// failed query simply means "not yet".
QByteArray outputOf(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished();
    return tool.readAllStandardOutput();
}

} // namespace

Service::Service()
{
    // Runs in the child between fork and exec. Linux sends the signal when the thread that started
    // the child ends, so launch from a thread that outlives the service.
    setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

Service::~Service()
{
    // The polite signal lets a server clean up; after 10 s it is killed. The state is checked
    // first because `waitForFinished` also returns false for a process that is not running.
    terminate();
    if (state() != NotRunning && !waitForFinished(10'000))
        crash();
}

void Service::launch(const QString& program, const QStringList& arguments)
{
    start(program, arguments);
    // Turns a program that cannot be run into an exception here. Success means only that the
    // process exists, not that it serves anyone yet.
    if (!waitForStarted())
        throw std::runtime_error("cannot start " + program.toStdString());
}

QByteArray Service::awaitLine()
{
    // Part of a line may arrive first, hence the loop. The wait fails after 60 s of silence and
    // also when the process exits, so a server that dies early is reported with its error output.
    while (!canReadLine()) {
        if (!waitForReadyRead(60'000))
            throw std::runtime_error(program().toStdString() + " is silent: " + readAllStandardError().toStdString());
    }
    return readLine().trimmed();
}

void Service::crash()
{
    kill();
    waitForFinished();
}

ScopedVariable::ScopedVariable(const char* name, const QByteArray& value)
    : m_name(name)
{
    // An unset variable is kept apart from an empty one, so that the destructor can remove it
    // again. The name is held as a pointer and must outlive this object, as a literal does.
    if (qEnvironmentVariableIsSet(name))
        m_before = qgetenv(name);
    qputenv(name, value);
}

ScopedVariable::~ScopedVariable()
{
    if (m_before)
        qputenv(m_name, *m_before);
    else
        qunsetenv(m_name);
}

PrivateDisplay::PrivateDisplay(QSize size)
{
    const QString screen = QString("%1x%2x24").arg(size.width()).arg(size.height());
    m_server.launch("Xvfb", {"-displayfd", "1", "-screen", "0", screen, "-dpi", "96", "-nolisten", "tcp", "-noreset"});
    // With `-displayfd 1`, Xvfb picks a free number itself and prints it once it accepts clients.
    // The line "99" becomes DISPLAY=":99", and displays of parallel tests do not collide.
    m_display.emplace("DISPLAY", ':' + m_server.awaitLine());

    const QString noKeys = m_folder.write("rc.xml", R"(<openbox_config xmlns="http://openbox.org/3.4/rc"/>)");
    m_windowManager.launch("openbox", {"--sm-disable", "--config-file", noKeys, "--startup", "echo ready"});
    // Skips whatever openbox prints before its startup command runs. If it exits instead,
    // `awaitLine` throws and ends the loop.
    while (m_windowManager.awaitLine() != "ready") {
    }
}

PrivateCompositor::PrivateCompositor(QSize size, bool keyboard)
{
    // Must come first: the host sets DISPLAY, which the environment copied below hands to Weston's
    // X11 backend.
    if (keyboard)
        m_host.emplace(size);
    // No panel, no lock screen and no keyboard on the screen: only the programs' own windows.
    const QString configuration =
        m_folder.write("weston.ini", "[core]\nidle-time=0\n[shell]\npanel-position=none\n"
                                     "locking=false\nbackground-color=0x"
                                         + QByteArray::number(desktop, 16) + "\n[input-method]\npath=\n");
    // Only Weston gets this runtime folder, and creates its socket there. Clients keep their own,
    // which works because WAYLAND_DISPLAY below holds the socket's absolute path.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", m_folder.path());
    m_server.setProcessEnvironment(environment);
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setStandardErrorFile(QProcess::nullDevice());
    // The screenshooter needs --debug.
    const QString backend = keyboard ? "x11-backend.so" : "headless-backend.so";
    m_server.launch("weston",
                    {"--backend=" + backend, "--use-pixman", "--socket=wayland", "--debug", "--config=" + configuration,
                     "--width=" + QString::number(size.width()), "--height=" + QString::number(size.height())});
    m_display.emplace("WAYLAND_DISPLAY", (m_folder / "wayland").toUtf8());
    // Ready when the shell has painted the desktop.
    awaitReady("weston", [this] {
        // Without a socket the screenshooter could not connect, so it is not started before the
        // file exists.
        const QImage shot = QFile::exists(m_folder / "wayland") ? screenshot() : QImage();
        return !shot.isNull() && shot.pixel(0, 0) == desktop;
    });
}

QImage PrivateCompositor::screenshot() const
{
    // The tool chooses the file name and writes into its working directory. In a fresh folder, the
    // only PNG is this shot.
    const TestFolder output;
    QProcess shooter;
    shooter.setWorkingDirectory(output.path());
    shooter.start("weston-screenshooter", {});
    if (!shooter.waitForFinished() || shooter.exitCode() != 0)
        return {};
    const QStringList files = QDir(output.path()).entryList({"*.png"});
    // RGB32 makes every pixel opaque, so that comparing with `desktop`, whose alpha is 0xFF,
    // works.
    return files.isEmpty() ? QImage() : QImage(output / files.first()).convertToFormat(QImage::Format_RGB32);
}

PrivateBus::PrivateBus()
{
    const QString configuration = m_folder.write(
        "bus.conf", "<busconfig><type>session</type><listen>unix:path=" + (m_folder / "bus").toUtf8() + R"(</listen>
        <policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
        </busconfig>)");
    m_daemon.launch("dbus-daemon", {"--config-file", configuration, "--nofork", "--print-address"});
    // The daemon prints its address when it is listening, so this line is also the sign that it is
    // ready.
    m_address = m_daemon.awaitLine();
    m_variable.emplace("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}

PrivateKeyring::PrivateKeyring()
{
    m_daemon.launch("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
    // The daemon reads the password up to the end of its input, so it goes on only once the
    // channel is closed. Then `gdbus wait` blocks until the service has its name on the bus, and
    // `runTool` throws if that takes over 30 s.
    m_daemon.write("test");
    m_daemon.closeWriteChannel();
    m_daemon.waitForBytesWritten();
    runTool("gdbus", {"wait", "--session", "--timeout", "30", "org.freedesktop.secrets"});
}

bool SmallDisk::isAvailable()
{
    // Tries the kind of mount that the constructor needs. It happens in the child's own mount
    // namespace, so this machine's /tmp stays as it is.
    return QProcess::execute("unshare", {"-rm", "mount", "-t", "tmpfs", "disk", "/tmp"}) == 0;
}

SmallDisk::SmallDisk()
{
    // The shell receives the mount point as `$0`, which spares quoting it inside the script. `cat`
    // then takes the shell's place and waits for input, which keeps the namespace and its mount
    // alive. If mounting fails, "ready" never comes and `awaitLine` throws.
    m_holder.launch("unshare", {"-rm", "sh", "-c", R"(mount -t tmpfs -o size=64k disk "$0" && echo ready && exec cat)",
                                m_mountPoint.path()});
    m_holder.awaitLine();
}

QString SmallDisk::path() const
{
    // Shows the file system as the holder sees it: process 4242 and /tmp/x give
    // /proc/4242/root/tmp/x. The path is good only while the holder runs.
    return "/proc/" + QString::number(m_holder.processId()) + "/root" + m_mountPoint.path();
}

PrivateSoundServer::PrivateSoundServer()
    : m_variable("PULSE_SERVER", "unix:" + (m_folder / "native").toUtf8())
{
    const QString format = " rate=48000 format=float32le";
    // `-n` skips the default start-up script, so that only the modules below are loaded.
    QStringList arguments{
        "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no", "--high-priority=no"};
    // The socket comes last, so that whoever can connect finds every device.
    for (const QString& module : {"module-null-sink sink_name=speaker channels=2 norewinds=1" + format,
                                  "module-null-sink sink_name=micfeed channels=1 norewinds=1" + format,
                                  QString("module-remap-source master=micfeed.monitor source_name=mic"),
                                  "module-pipe-source source_name=pipemic channels=1 file=" + micPipe() + format,
                                  "module-native-protocol-unix auth-anonymous=1 socket=" + m_folder / "native"})
        arguments << "-L" << module;
    m_server.launch("pulseaudio", arguments);
    // `pactl` finds the server through PULSE_SERVER, which the initializer list has already set.
    // The defaults can be chosen only once it answers.
    awaitReady("pulseaudio", [] { return outputOf("pactl", {"list", "short", "sinks"}).contains("speaker"); });
    runTool("pactl", {"set-default-sink", "speaker"});
    runTool("pactl", {"set-default-source", "mic"});
}

} // namespace velisto
