/*
 * Asks the system with a single `statx` call for the values that tell one regular file from
 * another, either by path or through an open descriptor.
 */
#include "base/FileIdentity.h"

#include "base/Paths.h"

#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace velisto {

namespace {

qint64 nanoseconds(const statx_timestamp& time)
{
    // 2 s and 5 ns become 2,000,000,005, so times compare as plain integers.
    constexpr qint64 perSecond = 1'000'000'000;
    return time.tv_sec * perSecond + time.tv_nsec;
}

/// Of a regular file, a link not followed; of an open file with an empty path.
std::optional<FileIdentity> identityAt(int folder, const char* path)
{
    struct statx status = {};
    // With an empty path and this flag, `statx` describes the descriptor passed as `folder`
    // itself.
    const int flags = AT_SYMLINK_NOFOLLOW | (*path == 0 ? AT_EMPTY_PATH : 0);
    if (::statx(folder, path, flags, STATX_BASIC_STATS | STATX_BTIME, &status) != 0 || !S_ISREG(status.stx_mode))
        return std::nullopt;
    // The mask tells whether the file system supplied a birth time; without that check a missing
    // one would look like the epoch.
    return FileIdentity{.device = makedev(status.stx_dev_major, status.stx_dev_minor),
                        .inode = status.stx_ino,
                        .born =
                            status.stx_mask & STATX_BTIME ? std::optional(nanoseconds(status.stx_btime)) : std::nullopt,
                        .size = static_cast<qint64>(status.stx_size),
                        .modified = nanoseconds(status.stx_mtime)};
}

} // namespace

std::optional<FileIdentity> FileIdentity::of(const QString& path)
{
    return identityAt(AT_FDCWD, nativePath(path).constData());
}

std::optional<FileIdentity> FileIdentity::of(int file)
{
    return identityAt(file, "");
}

} // namespace velisto
