#pragma once

#include "support/ScreenReader.h"
#include "support/Services.h"

#include <QImage>
#include <QVariantMap>

namespace velisto {

/// How the program finds the machine when it starts.
struct Launch {
    QString project;      ///< The folder that was open last time.
    QVariantMap settings; ///< By their keys in the settings file. The link to OBS is off unless it is named here.
    QStringList arguments;
    /// On Weston instead of Xvfb. Clicks and titles then cannot be had, nor keys unless `keyboard`: a test acts
    /// through `act` and sees through `screenshot()`.
    bool wayland = false;
    bool keyboard = false;
    QSize screen{1920, 1200};
    /// Runs when the screen is there, before the program starts: for what another program holds first.
    std::function<void()> beforeStart;
};

/// The built program on a display of its own, used through keyboard and mouse. Servers that it should find are started
/// before it. Whatever does not happen in time throws, with what the program has printed.
///
/// Controls and texts are found as a screen reader finds them. A `name` is a regular expression for a whole accessible
/// name, or for the title that a label gives a control (a form row's title names its drop-down, whose own name is its
/// entry); of several that fit, the topmost counts. Accessibility stays off in the program until a name is asked for.
class RunningProgram {
public:
    /// Returns when the main window has the keyboard.
    explicit RunningProgram(const Launch& launch = {});

    qint64 processId() const { return m_process.processId(); }
    /// From the start of the process until the main window was on the screen.
    Seconds startUpTime() const { return m_startUpTime; }

    /// Keys as xdotool names them: "space", "ctrl+shift+n". They go to the active window, on Wayland only with a
    /// keyboard.
    void press(const QString& keys) const;
    void type(const QString& text) const;

    /// Waits until `name` is showing and enabled and has come to rest. Returns its place on the screen.
    QRect awaitShown(const QString& name) const { return awaitElement(name).place; }
    ScreenReader::Element awaitElement(const QString& name) const;
    /// Until nothing showing fits `name`.
    void awaitGone(const QString& name) const;
    /// In the middle of `name`, once it is shown.
    void click(const QString& name) const;
    /// What a screen reader does with `name`, once it is shown: its action ("Press", "Toggle"), or setting its value.
    /// The action is that of the topmost that has it.
    void act(const QString& name, const QString& action) const;
    void setValue(const QString& name, double value) const;
    /// What a screen reader writes into the text field `name`, once it is shown. False if the program refuses it.
    bool write(const QString& name, const QString& text) const;
    /// Presses `name` or chooses it in a menu, closed or not, as a screen reader does. With a `window`, only there.
    void choose(const QString& name, const QString& window = {}) const;
    void resize(QSize size) const;

    /// Waits for a file panel, types `path` into it and confirms. Returns when that panel is gone.
    void answerPanel(const QString& path) const;

    /// Of the main window.
    QString title() const;
    /// Of the window that has the keyboard, which may be a panel.
    QString activeTitle() const;
    /// Of `name` in the main window, once it is shown.
    QImage screenshot(const QString& name) const;
    /// The whole screen.
    QImage screenshot() const;
    /// What a screen reader finds now, the hidden included.
    QList<ScreenReader::Element> read() const;
    /// What it has printed so far.
    QString output() const;

    /// What the program has stored under `key`.
    static QVariant setting(const QString& key);

    /// Sends SIGTERM, and waits as `awaitExit` does.
    int terminate();
    /// The exit code; -1 after a crash.
    int awaitExit();

private:
    /// From top to bottom.
    QList<ScreenReader::Element> findAll(const QString& name) const;
    std::optional<ScreenReader::Element> find(const QString& name) const;
    void await(const QString& what, const std::function<bool()>& condition) const;
    [[noreturn]] void giveUpOn(const QString& what) const;
    const ScreenReader& reader() const;

    std::optional<PrivateDisplay> m_display;
    std::optional<PrivateCompositor> m_compositor;
    PrivateBus m_bus;
    mutable std::optional<ScreenReader> m_reader;
    TestFolder m_folder;
    Service m_process;
    QString m_window;
    Seconds m_startUpTime{};
};

} // namespace velisto
