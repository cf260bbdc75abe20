#include "base/FolderLock.h"

#include "base/Descriptor.h"
#include "base/Paths.h"

#include <QFile>

#include <cerrno>
#include <map>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace velisto {

struct FolderLock::Held {
    Descriptor descriptor; ///< Closing it lets go of the lock.
};

namespace {

using Identity = std::pair<dev_t, ino_t>;

/// The folders that this program holds, by what they are rather than by their names.
std::map<Identity, std::weak_ptr<void>>& heldFolders()
{
    static std::map<Identity, std::weak_ptr<void>> folders;
    return folders;
}

/// The short name of a process, as the system keeps it; empty when it cannot be read.
QString programName(const QString& process)
{
    QFile name("/proc/" + process + "/comm");
    return name.open(QIODevice::ReadOnly) ? QString::fromUtf8(name.readAll()).trimmed() : QString();
}

/// The program that the system names as the holder of a lock on the folder. Locks that wait are left out, and so is
/// a holder on another machine, which the system does not know.
QString holderOf(const Identity& folder)
{
    QFile locks("/proc/locks"); // Its size is 0 until it is read.
    if (!locks.open(QIODevice::ReadOnly))
        return {};
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:9978552 0 EOF", the device's numbers in hexadecimal.
    const QString where = QString("%1:%2:%3")
                              .arg(major(folder.first), 2, 16, QChar('0'))
                              .arg(minor(folder.first), 2, 16, QChar('0'))
                              .arg(folder.second);
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields[1] == "FLOCK" && fields[5] == where.toLatin1())
            return programName(QString::fromLatin1(fields[4]));
    }
    return {};
}

} // namespace

FolderLock::FolderLock(std::shared_ptr<Held> held, Outcome outcome, QString holder)
    : m_held(std::move(held))
    , m_outcome(outcome)
    , m_holder(std::move(holder))
{}

FolderLock FolderLock::take(const QString& folder)
{
    Descriptor descriptor(::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat status {};
    if (!descriptor.isOpen() || ::fstat(descriptor.get(), &status) != 0)
        return {nullptr, Outcome::unlocked};
    const Identity identity{status.st_dev, status.st_ino};
    if (const auto held = std::static_pointer_cast<Held>(heldFolders()[identity].lock()))
        return {held, Outcome::held};
    const bool locked = ::flock(descriptor.get(), LOCK_EX | LOCK_NB) == 0;
    if (!locked && errno == EWOULDBLOCK) {
        // Only the name of the program is known, and that of another run of this one is its own.
        const QString holder = holderOf(identity);
        return {nullptr, !holder.isEmpty() && holder == programName("self") ? Outcome::taken : Outcome::blocked,
                holder};
    }
    // A network disk may refuse locks on folders: there the user's work goes on as it did before there were locks.
    auto held = std::make_shared<Held>(Held{std::move(descriptor)});
    heldFolders()[identity] = held;
    return {held, locked ? Outcome::held : Outcome::unlocked};
}

} // namespace velisto
