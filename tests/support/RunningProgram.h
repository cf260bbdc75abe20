#pragma once

#include "support/Services.h"

#include <QImage>
#include <QVariantMap>

namespace velisto {

/// How the program finds the machine when it starts.
struct Launch {
    QString project;      ///< The folder that was open last time.
    QVariantMap settings; ///< By their keys in the settings file. The link to OBS is off unless it is named here.
    QStringList arguments;
};

/// The built program on a display of its own, used through keyboard and mouse. Servers that it should find are started
/// before it. Whatever does not happen in time throws, with what the program has printed.
class RunningProgram {
public:
    /// Returns when the main window has the keyboard.
    explicit RunningProgram(const Launch& launch = {});

    qint64 processId() const { return m_process.processId(); }
    /// From the start of the process until the main window was on the screen.
    Seconds startUpTime() const { return m_startUpTime; }

    /// Keys as xdotool names them: "space", "ctrl+shift+n". They go to the active window.
    void press(const QString& keys) const;
    void type(const QString& text) const;

    /// Positions are points in the main window; negative ones count from its right or bottom edge.
    void click(QPoint position) const;
    void resize(QSize size) const;

    /// Waits for a file panel, types `path` into it and confirms. Returns when that panel is gone.
    void answerPanel(const QString& path) const;

    /// Of the main window.
    QString title() const;
    /// Of the window that has the keyboard, which may be a panel.
    QString activeTitle() const;
    /// Of the main window, without its frame.
    QImage screenshot() const;

    /// What the program has stored under `key`.
    static QVariant setting(const QString& key);

    /// Sends SIGTERM, and waits as `awaitExit` does.
    int terminate();
    /// The exit code; -1 after a crash.
    int awaitExit();

private:
    void await(const QString& what, const std::function<bool()>& condition) const;

    PrivateDisplay m_display;
    TestFolder m_folder;
    Service m_process;
    QString m_window;
    Seconds m_startUpTime{};
};

} // namespace velisto
