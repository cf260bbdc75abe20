#include "base/FolderLock.h"

#include "base/Descriptor.h"
#include "base/Paths.h"

#include <cerrno>
#include <map>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

} // namespace

FolderLock::FolderLock(std::shared_ptr<Held> held, Outcome outcome)
    : m_held(std::move(held))
    , m_outcome(outcome)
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
    if (!locked && errno == EWOULDBLOCK)
        return {nullptr, Outcome::taken};
    // A network disk may refuse locks on folders: there the user's work goes on as it did before there were locks.
    auto held = std::make_shared<Held>(Held{std::move(descriptor)});
    heldFolders()[identity] = held;
    return {held, locked ? Outcome::held : Outcome::unlocked};
}

} // namespace velisto
