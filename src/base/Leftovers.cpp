#include "base/Leftovers.h"

#include "base/Descriptor.h"
#include "base/Paths.h"
#include "base/PendingFile.h"

#include <QFile>
#include <QScopeGuard>

#include <dirent.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velisto {

namespace {

/// Only below `folder`, a descriptor of a folder that is not a link: no link is followed, neither to a file nor to
/// a folder.
void removeLeftoversIn(int folder, int depth)
{
    DIR* const entries = ::fdopendir(::dup(folder));
    if (!entries)
        return;
    const auto closer = qScopeGuard([entries] { ::closedir(entries); });
    QList<QByteArray> folders;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (!PendingFile::isHiddenName(QFile::decodeName(name))) {
            if ((entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN) && name != "." && name != "..")
                folders.append(name);
            continue;
        }
        const Descriptor file(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!file.isOpen())
            continue;
        struct stat status = {};
        // A writer holds its file locked from before it has this name until it is done; the system lets go of a
        // killed writer's lock.
        if (::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder, name.constData(), 0);
    }
    if (depth <= 0)
        return;
    for (const QByteArray& name : std::as_const(folders)) {
        const Descriptor inner(::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (inner.isOpen())
            removeLeftoversIn(inner.get(), depth - 1);
    }
}

} // namespace

void removeLeftovers(const OwnFolders& own)
{
    for (const QString& path : own.folders()) {
        const Descriptor folder(::open(nativePath(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.isOpen())
            removeLeftoversIn(folder.get(), 1);
    }
}

} // namespace velisto
