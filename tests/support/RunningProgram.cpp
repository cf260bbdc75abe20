/*
 * Starts the built program on a display of its own and drives it from outside, by polling. Methods
 * wait through `await` until a condition on the accessibility tree or on xdotool's answers holds,
 * and then act through xdotool or the screen reader. When the time is up or the process has ended
 * first, `giveUpOn` throws with what was showing and what the program printed. `m_window` is
 * filled on X11 alone, and the methods that hand it to xdotool or xwd depend on it.
 */
#include "support/RunningProgram.h"

#include "base/Setting.h"

#include <QRegularExpression>
#include <QtEndian>

#include <stdexcept>

namespace velisto {
namespace {

/// Empty when it fails, as it does for a window that is not there yet or any more.
QString xdotool(const QStringList& arguments)
{
    // The exit code is not looked at. Callers poll, and take an empty answer as "not yet".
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
    // The class can match several windows, so the one whose role contains "prompter" is taken as
    // the main one.
    for (const QString& window :
         xdotool({"search", "--onlyvisible", "--class", "velisto"}).split('\n', Qt::SkipEmptyParts)) {
        if (runTool("xprop", {"-id", window, "WM_WINDOW_ROLE"}).contains("prompter"))
            return window;
    }
    return {};
}

void storeSettings(const Launch& launch)
{
    // Later values win: a `linkOBS` in `launch.settings` replaces the false written first, and a
    // `recentProjects` there replaces the project. The destructor of `file` writes everything out,
    // so the file is complete before the program starts.
    QSettings file(SettingsStore::userFile(), QSettings::IniFormat);
    file.setValue("linkOBS", false);
    if (!launch.project.isEmpty())
        file.setValue("recentProjects", QStringList{launch.project});
    for (const QString& key : launch.settings.keys())
        file.setValue(key, launch.settings.value(key));
}

/// The part at `place` on the screen of an X window dump: a header of big-endian words, a colour table, and the pixels.
QImage imageFromDump(const QByteArray& dump, QRect place)
{
    // Positions in 32-bit words, not bytes: `width` is word 4 and so begins at byte 16.
    enum Word { width = 4, height = 5, bytesPerLine = 12, left = 22, top = 23 };
    const auto word = [&](Word index) { return qFromBigEndian<qint32>(dump.constData() + index * sizeof(qint32)); };
    // Counting from the end avoids working out how long the header and the colour table are. With
    // 1200 lines of 7680 bytes, the pixels are the last 9216000 bytes.
    const QByteArray pixels = dump.right(qsizetype{word(height)} * word(bytesPerLine));
    // The first QImage only borrows `pixels`; `copy` gives the result memory of its own before
    // they go. A place at x 300 in a window whose left edge is at 100 is cut at 200. A null
    // `place` stays null when moved, and `copy` then takes the whole image. Swapping is needed
    // because the dump has blue where the format expects red.
    return QImage(reinterpret_cast<const uchar*>(pixels.constData()), word(width), word(height), word(bytesPerLine),
                  QImage::Format_RGBA8888)
        .copy(place.translated(-word(left), -word(top)))
        .rgbSwapped()
        .convertToFormat(QImage::Format_RGB888);
}

} // namespace

RunningProgram::RunningProgram(const Launch& launch)
{
    storeSettings(launch);
    // Just one of the two is made. `screenshot()` later tells from `m_compositor` which it was.
    if (launch.wayland)
        m_compositor.emplace(launch.screen, launch.keyboard);
    else
        m_display.emplace(launch.screen);
    if (launch.beforeStart)
        launch.beforeStart();
    // The process takes over the environment as it is at its launch, so the variables have to be
    // set by then.
    const ScopedVariable onDisplay("QT_QPA_PLATFORM", launch.wayland ? "wayland" : "xcb");
    const ScopedVariable readable("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    // Qt's Wayland plugin leaves a few of libwayland's objects at exit, which the leak checker would count as ours.
    std::optional<ScopedVariable> leaks;
    // `leaks` is declared outside the branch so that it lives until the constructor ends, past the
    // launch.
    if (launch.wayland)
        leaks.emplace("ASAN_OPTIONS", "detect_leaks=0");
    // Errors and ordinary output share one file, which `output()` can read while the program runs
    // and after it has ended.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_folder / "output");
    const HostTime launched = HostClock().now();
    m_process.launch(programPath(), launch.arguments);
    // xdotool finds no windows here, so an element named "Datei" that has come to rest stands for
    // the main window. `m_window` stays empty.
    if (launch.wayland) {
        awaitShown("Datei");
        m_startUpTime = HostClock().now() - launched;
        return;
    }
    await("the main window", [this] {
        m_window = mainWindow();
        return !m_window.isEmpty();
    });
    m_startUpTime = HostClock().now() - launched;
    // Keys go to the active window, so the constructor waits for the activation. The start-up time
    // is taken before it and does not include it.
    xdotool({"windowactivate", "--sync", m_window});
}

void RunningProgram::await(const QString& what, const std::function<bool()>& condition) const
{
    const auto hasEnded = [this] { return m_process.state() == QProcess::NotRunning; };
    bool holds = false;
    // The condition is asked before the process state, so one that comes true just as the program
    // ends still counts; `awaitExit` relies on that. `holds` then tells success from a wait cut
    // short by the end of the process.
    if (!waitUntil([&] { return (holds = condition()) || hasEnded(); }) || !holds)
        giveUpOn(what);
}

void RunningProgram::giveUpOn(const QString& what) const
{
    QString report = "Waited in vain for " + what + '\n';
    // Without a reader, none is made just for the report, as that would switch accessibility on in
    // the program.
    if (m_reader) {
        for (const ScreenReader::Element& element : m_reader->read())
            report += (element.enabled ? "  shown: " : "  disabled: ") + element.name + '\n';
    }
    throw std::runtime_error((report + output()).toStdString());
}

const ScreenReader& RunningProgram::reader() const
{
    if (!m_reader)
        m_reader.emplace(m_bus.address());
    return *m_reader;
}

void RunningProgram::press(const QString& keys) const
{
    runTool("xdotool", {"key", keys});
}

void RunningProgram::type(const QString& text) const
{
    runTool("xdotool", {"type", "--", text});
}

QList<ScreenReader::Element> RunningProgram::findAll(const QString& name) const
{
    // The pattern has to fit the whole text: "Save" does not find "Save as".
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(name));
    const auto fits = [&](const ScreenReader::Element& element) {
        // Labels that name another element are left out, so a form row's title leads to its
        // control and not to the label.
        return !element.isTitle
               && (pattern.match(element.name).hasMatch()
                   || (!element.title.isEmpty() && pattern.match(element.title).hasMatch()));
    };
    QList<ScreenReader::Element> elements = reader().read();
    elements.removeIf([&](const ScreenReader::Element& element) { return !fits(element); });
    return elements;
}

std::optional<ScreenReader::Element> RunningProgram::find(const QString& name) const
{
    const QList<ScreenReader::Element> elements = findAll(name);
    return elements.isEmpty() ? std::nullopt : std::optional(elements.first());
}

ScreenReader::Element RunningProgram::awaitElement(const QString& name) const
{
    ScreenReader::Element shown;
    await('"' + name + '"', [&] {
        // `shown` keeps the place from the poll before. An element first seen at y 100 does not
        // count yet; if the next poll finds it there again, it does. Moving, vanishing or being
        // disabled starts this over.
        const QRect before = shown.place;
        const std::optional<ScreenReader::Element> found = find(name);
        shown = found && found->enabled ? *found : ScreenReader::Element();
        return !shown.place.isEmpty() && shown.place == before;
    });
    return shown;
}

void RunningProgram::awaitGone(const QString& name) const
{
    // A disabled element still counts as present.
    await('"' + name + "\" to go", [&] { return !find(name); });
}

void RunningProgram::click(const QString& name) const
{
    const QPoint middle = awaitShown(name).center();
    runTool("xdotool", {"mousemove", QString::number(middle.x()), QString::number(middle.y()), "click", "1"});
}

void RunningProgram::act(const QString& name, const QString& action) const
{
    // A menu of the same name may stand above a control.
    await('"' + name + "\" to " + action, [&] {
        // It stops at the first element that accepts, so a round performs the action once at most.
        // If none accepts, the next round tries again.
        return std::ranges::any_of(findAll(name), [&](const ScreenReader::Element& element) {
            return element.enabled && reader().act(element, action);
        });
    });
}

void RunningProgram::setValue(const QString& name, double value) const
{
    if (!reader().setValue(awaitElement(name), value))
        giveUpOn('"' + name + "\" to take " + QString::number(value));
}

bool RunningProgram::write(const QString& name, const QString& text) const
{
    // A text field may share its name with the title of its row.
    ScreenReader::Element field;
    await('"' + name + "\" as a text field", [&] {
        const QList<ScreenReader::Element> found = findAll(name);
        // This `text` hides the parameter inside the lambda; the parameter is used again after the
        // wait.
        const auto text = std::ranges::find(found, QString("text"), &ScreenReader::Element::role);
        field = text == found.end() ? ScreenReader::Element() : *text;
        return text != found.end() && text->shown;
    });
    return reader().write(field, text);
}

void RunningProgram::choose(const QString& name, const QString& window) const
{
    // Unlike `findAll`, this looks at names only, not at titles. `window` is compared literally,
    // not as a pattern. Shown elements come first in `read()`, so they win over entries of closed
    // menus.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(name));
    ScreenReader::Element target;
    await('"' + name + "\" to act on", [&] {
        const QList<ScreenReader::Element> elements = read();
        const auto found = std::ranges::find_if(elements, [&](const ScreenReader::Element& element) {
            const bool inWindow = window.isEmpty() || element.window == window;
            return element.enabled && inWindow && pattern.match(element.name).hasMatch();
        });
        if (found != elements.end())
            target = *found;
        return found != elements.end();
    });
    reader().act(target);
}

void RunningProgram::resize(QSize size) const
{
    const QString width = QString::number(size.width());
    const QString height = QString::number(size.height());
    runTool("xdotool", {"windowmove", m_window, "0", "0", "windowsize", m_window, width, height});
    // xdotool prints the geometry last, as in "1280x720", so the end of the trimmed answer is
    // compared.
    await("the new size", [&] { return xdotool({"getwindowgeometry", m_window}).endsWith(width + 'x' + height); });
}

void RunningProgram::answerPanel(const QString& path) const
{
    QString panel;
    // The panel is whichever active window is not the main one. Typing before it is active would
    // send the path elsewhere.
    await("a file panel", [&] {
        panel = activeWindow();
        return !panel.isEmpty() && panel != m_window;
    });
    // Selecting everything first makes the typed path replace a name that the panel may suggest.
    press("ctrl+a");
    type(path);
    press("Return");
    await("the panel to close", [&] {
        const QString active = activeWindow();
        // No window may be active for a moment while the panel closes, so an empty answer does not
        // count as closed.
        return !active.isEmpty() && active != panel;
    });
}

QString RunningProgram::title() const
{
    return xdotool({"getwindowname", m_window});
}

QString RunningProgram::activeTitle() const
{
    // In one call, the second command names the window that the first has found.
    return xdotool({"getactivewindow", "getwindowname"});
}

QImage RunningProgram::screenshot(const QString& name) const
{
    const QRect place = awaitShown(name);
    return imageFromDump(runTool("xwd", {"-silent", "-nobdrs", "-id", m_window}), place);
}

QImage RunningProgram::screenshot() const
{
    return m_compositor ? m_compositor->screenshot() : imageFromDump(runTool("xwd", {"-silent", "-root"}), {});
}

QList<ScreenReader::Element> RunningProgram::read() const
{
    return reader().read(true);
}

QString RunningProgram::output() const
{
    return contentsOf(m_folder / "output");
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
    // The exit code means something only after a normal exit.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

} // namespace velisto
