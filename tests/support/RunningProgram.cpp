#include "support/RunningProgram.h"

#include "base/Setting.h"

#include <QtEndian>

#include <stdexcept>

namespace velisto {
namespace {

/// Empty when it fails, as it does for a window that is not there yet or any more.
QString xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start("xdotool", arguments);
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QString activeWindow()
{
    return xdotool({"getactivewindow"});
}

QString mainWindow()
{
    for (const QString& window :
         xdotool({"search", "--onlyvisible", "--class", "velisto"}).split('\n', Qt::SkipEmptyParts)) {
        if (runTool("xprop", {"-id", window, "WM_WINDOW_ROLE"}).contains("prompter"))
            return window;
    }
    return {};
}

void storeSettings(const Launch& launch)
{
    QSettings file(SettingsStore::userFile(), QSettings::IniFormat);
    file.setValue("linkOBS", false);
    if (!launch.project.isEmpty())
        file.setValue("recentProjects", QStringList{launch.project});
    for (const QString& key : launch.settings.keys())
        file.setValue(key, launch.settings.value(key));
}

/// An X window dump of a 24-bit screen: a header of big-endian words, a colour table, and the pixels.
QImage imageFromDump(const QByteArray& dump)
{
    enum Word { width = 4, height = 5, bytesPerLine = 12 };
    const auto word = [&](Word index) { return qFromBigEndian<qint32>(dump.constData() + index * sizeof(qint32)); };
    const QByteArray pixels = dump.right(qsizetype{word(height)} * word(bytesPerLine));
    return QImage(reinterpret_cast<const uchar*>(pixels.constData()), word(width), word(height), word(bytesPerLine),
                  QImage::Format_RGBA8888)
        .rgbSwapped()
        .convertToFormat(QImage::Format_RGB888);
}

} // namespace

RunningProgram::RunningProgram(const Launch& launch)
{
    storeSettings(launch);
    const ScopedVariable onDisplay("QT_QPA_PLATFORM", "xcb");
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_folder / "output");
    const HostTime launched = HostClock().now();
    m_process.launch(programPath(), launch.arguments);
    await("the main window", [this] {
        m_window = mainWindow();
        return !m_window.isEmpty();
    });
    m_startUpTime = HostClock().now() - launched;
    xdotool({"windowactivate", "--sync", m_window});
}

void RunningProgram::await(const QString& what, const std::function<bool()>& condition) const
{
    const auto hasEnded = [this] { return m_process.state() == QProcess::NotRunning; };
    bool holds = false;
    if (!waitUntil([&] { return (holds = condition()) || hasEnded(); }) || !holds)
        throw std::runtime_error(("Waited in vain for " + what + '\n' + contentsOf(m_folder / "output")).toStdString());
}

void RunningProgram::press(const QString& keys) const
{
    runTool("xdotool", {"key", keys});
}

void RunningProgram::type(const QString& text) const
{
    runTool("xdotool", {"type", "--", text});
}

void RunningProgram::click(QPoint position) const
{
    const QSize size = screenshot().size();
    const auto inside = [](int at, int extent) { return QString::number(at < 0 ? extent + at : at); };
    runTool("xdotool", {"mousemove", "--window", m_window, inside(position.x(), size.width()),
                        inside(position.y(), size.height()), "click", "1"});
}

void RunningProgram::resize(QSize size) const
{
    runTool("xdotool", {"windowmove", m_window, "0", "0", "windowsize", m_window, QString::number(size.width()),
                        QString::number(size.height())});
    await("the new size", [&] { return screenshot().size() == size; });
}

void RunningProgram::answerPanel(const QString& path) const
{
    QString panel;
    await("a file panel", [&] {
        panel = activeWindow();
        return !panel.isEmpty() && panel != m_window;
    });
    press("ctrl+a");
    type(path);
    press("Return");
    await("the panel to close", [&] {
        const QString active = activeWindow();
        return !active.isEmpty() && active != panel;
    });
}

QString RunningProgram::title() const
{
    return xdotool({"getwindowname", m_window});
}

QString RunningProgram::activeTitle() const
{
    return xdotool({"getactivewindow", "getwindowname"});
}

QImage RunningProgram::screenshot() const
{
    return imageFromDump(runTool("xwd", {"-silent", "-nobdrs", "-id", m_window}));
}

QVariant RunningProgram::setting(const QString& key)
{
    return QSettings(SettingsStore::userFile(), QSettings::IniFormat).value(key);
}

int RunningProgram::terminate()
{
    m_process.terminate();
    return awaitExit();
}

int RunningProgram::awaitExit()
{
    await("the program to end", [this] { return m_process.state() == QProcess::NotRunning; });
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

} // namespace velisto
