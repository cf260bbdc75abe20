#include "base/FolderLock.h"

#include <QFile>

#include <cerrno>
#include <map>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velisto {

struct FolderLock::Held {
    explicit Held(int descriptor)
        : descriptor(descriptor)
    {}
    ~Held() { ::close(descriptor); } // Lets go of the lock.
    Q_DISABLE_COPY_MOVE(Held)

    int descriptor;
};

namespace {

using Identity = std::pair<dev_t, ino_t>;

/// The folders that this program holds, by what they are rather than by their names.
std::map<Identity, std::weak_ptr<void>>& heldFolders()
{
    static std::map<Identity, std::weak_ptr<void>> folders;
    return folders;
}

} // namespace

FolderLock::FolderLock(std::shared_ptr<Held> held, Outcome outcome)
    : m_held(std::move(held))
    , m_outcome(outcome)
{}

FolderLock FolderLock::take(const QString& folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0) {
        if (descriptor >= 0)
            ::close(descriptor);
        return {nullptr, Outcome::unlocked};
    }
    const Identity identity{status.st_dev, status.st_ino};
    if (const auto held = std::static_pointer_cast<Held>(heldFolders()[identity].lock())) {
        ::close(descriptor);
        return {held, Outcome::held};
    }
    const bool locked = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    if (!locked && errno == EWOULDBLOCK) {
        ::close(descriptor);
        return {nullptr, Outcome::taken};
    }
    // A network disk may refuse locks on folders: there the user's work goes on as it did before there were locks.
    auto held = std::make_shared<Held>(descriptor);
    heldFolders()[identity] = held;
    return {held, locked ? Outcome::held : Outcome::unlocked};
}

} // namespace velisto
