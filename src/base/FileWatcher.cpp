#include "base/FileWatcher.h"

#include <QFileInfo>

namespace velisto {

using namespace std::chrono_literals;

FileWatcher::FileWatcher(QString url, std::function<void()> onChange)
    : m_url(std::move(url))
    , m_onChange(std::move(onChange))
{
    QObject::connect(&m_source, &QFileSystemWatcher::fileChanged, &m_settling, qOverload<>(&QTimer::start));

    // Arming comes before reading, so that no write falls between the two.
    m_settling.setSingleShot(true);
    m_settling.setInterval(200ms);
    m_settling.callOnTimeout([this] {
        arm();
        m_onChange();
    });
    m_retry.setSingleShot(true);
    m_retry.setInterval(1s);
    m_retry.callOnTimeout([this] {
        if (arm())
            m_onChange();
    });
    arm();
}

bool FileWatcher::arm()
{
    // The path may lead to another file by now.
    if (!m_source.files().isEmpty())
        m_source.removePath(m_url);
    const bool armed = QFileInfo::exists(m_url) && m_source.addPath(m_url);
    if (!armed)
        m_retry.start();
    return armed;
}

} // namespace velisto
