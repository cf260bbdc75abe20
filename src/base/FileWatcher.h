#pragma once

#include <QFileSystemWatcher>
#include <QTimer>

#include <functional>

namespace velisto {

/// Calls `onChange` shortly after another program has written, replaced or deleted a file, and when it is back.
class FileWatcher {
public:
    FileWatcher(QString url, std::function<void()> onChange);

private:
    bool arm();

    const QString m_url;
    const std::function<void()> m_onChange;
    QFileSystemWatcher m_source;
    QTimer m_settling; ///< Lets a writer finish.
    QTimer m_retry;    ///< Runs while there is no file to watch.
};

} // namespace velisto
