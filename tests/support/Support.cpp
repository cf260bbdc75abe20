/*
 * Lets tests wait for the program, run outside tools and work in a folder of their own.
 * `waitUntil` and `settle` both process events and then deliver deferred deletions, on the thread
 * that calls them. Failing tools and failing writes throw, so that a test stops at the cause.
 */
#include "support/Support.h"

#include "base/Files.h"
#include "base/Paths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <stdexcept>

namespace velisto {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    QTimer wakeUp; // For conditions that come true without an event.
    wakeUp.start(5ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Sleeps until an event comes. The timer guarantees one every few milliseconds, without
        // which neither the condition nor the deadline might be looked at again.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Outside a running event loop, `processEvents` leaves objects passed to `deleteLater`
        // alive, so their deletion is requested here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void settle()
{
    // A refresh may queue a layout, and the layout another refresh.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QString fixture(const QString& name)
{
    return VELISTO_FIXTURES "/" + name;
}

QString programPath()
{
    return VELISTO_PROGRAM;
}

QByteArray runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments, QIODevice::ReadOnly);
    // There is no time limit. The wait also fails when the program cannot start, and the exit
    // status is checked because the exit code means nothing after a crash.
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        const QString report = program + ' ' + arguments.join(' ') + " failed: " + tool.readAllStandardError();
        throw std::runtime_error(report.toStdString());
    }
    return tool.readAllStandardOutput();
}

QByteArray contentsOf(const QString& path)
{
    return readFile(path).value_or(QByteArray());
}

TestFolder::~TestFolder()
{
    // The temporary folder is removed after this body, and entries cannot be deleted from a folder
    // without write permission, as `makeReadOnly` leaves it. Links are skipped because changing
    // permissions would follow them out of the folder.
    constexpr auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QFile::setPermissions(path(), all);
    QDirIterator folders(path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (folders.hasNext())
        QFile::setPermissions(folders.next(), all);
}

QString TestFolder::write(const QString& name, const QByteArray& bytes) const
{
    const QString file = *this / name;
    if (!makeFolder(OwnFolders{}, folderOf(file)) || !writeFile(OwnFolders{}, file, bytes))
        throw std::runtime_error("cannot write " + file.toStdString());
    return file;
}

QStringList TestFolder::entries(const QString& subfolder) const
{
    return QDir(*this / subfolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void TestFolder::makeReadOnly(const QString& subfolder) const
{
    // The execute bit stays, so that the files inside can still be reached while none can be added
    // or removed.
    QFile::setPermissions(*this / subfolder, QFile::ReadOwner | QFile::ExeOwner);
}

qint64 peakMegabytes()
{
    QFile status("/proc/self/status"); // Its size is 0 until it is read.
    status.open(QIODevice::ReadOnly);
    // The line "VmHWM: 204800 kB" gives 200. Without such a line the result is 0.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    return 0;
}

} // namespace velisto
