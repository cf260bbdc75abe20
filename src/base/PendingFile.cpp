/*
 * Builds a file out of sight and gives it the target's name only when it is complete. `create`
 * settles the place, keeps its folder open and makes the file there; bytes then arrive through
 * `append` or `path()`, and one of the two commits flushes and names it. New names are given
 * relative to the open folder, so a folder that is moved meanwhile does not divert them. `m_named`
 * and `m_path` together tell the destructor whether a hidden name is left to remove.
 */
#include "base/PendingFile.h"

#include "base/Files.h"
#include "base/Paths.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velisto {

namespace {

constexpr qsizetype copyBlockSize = 1 << 20;
// Leaves out the file type and the set-user, set-group and sticky bits of a mode.
constexpr mode_t permissionBits = 0777;

/// The name of a writer's hidden file, and nothing else.
const QString hiddenPrefix = ".velisto-";
const QString hiddenSuffix = ".neu";

tl::unexpected<Error> failWithErrno()
{
    // Has to come right after the failed call, before another one changes `errno`.
    return fail(systemError(errno));
}

QString hiddenName()
{
    // `Id128` gives 32 hexadecimal digits without dashes or braces, the form that `isHiddenName`
    // expects.
    return hiddenPrefix + QUuid::createUuid().toString(QUuid::Id128) + hiddenSuffix;
}

} // namespace

bool PendingFile::isHiddenName(const QString& name)
{
    static const QRegularExpression pattern('^' + QRegularExpression::escape(hiddenPrefix) + "[0-9a-f]{32}"
                                            + QRegularExpression::escape(hiddenSuffix) + '$');
    return pattern.match(name).hasMatch();
}

Result<PendingFile> PendingFile::create(const OwnFolders& own, const QString& target, mode_t permissions)
{
    const Result<QString> place = placeToWrite(own, target);
    if (!place)
        return fail(place.error());
    const QString folderPath = folderOf(*place);
    // `O_PATH` gives a mere reference to the folder, enough for the calls that take names relative
    // to it.
    Descriptor folder(::open(nativePath(folderPath).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen())
        return failWithErrno();

    // A file without a name is gone with the writer, however it ends. Writers reach it through the process's own
    // view of its descriptors.
    Descriptor unnamed(::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions));
    // These three codes mean that files without a name are not available here, and the named way
    // below is tried. Other errors are returned.
    if (!unnamed.isOpen() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return failWithErrno();
    // `link` later reaches the file through this path as well, so where it cannot be reached the
    // named way is taken instead.
    if (const QString reached = "/proc/self/fd/" + QString::number(unnamed.get());
        unnamed.isOpen() && ::access(nativePath(reached).constData(), F_OK) == 0) {
        ::flock(unnamed.get(), LOCK_EX);
        return PendingFile(*place, reached, std::move(folder), std::move(unnamed));
    }
    unnamed = Descriptor();
    // Where the file system cannot make one, the file is locked before it gets the name that `removeLeftovers` looks
    // for, so that it is never taken for a killed writer's.
    const QString name = hiddenName();
    // The "~" keeps the name from matching `isHiddenName` until the lock is held. The lock belongs
    // to the open file and stays through the renaming.
    const QByteArray making = nativePath(name + "~");
    Descriptor descriptor(
        ::openat(folder.get(), making.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions));
    if (!descriptor.isOpen())
        return failWithErrno();
    ::flock(descriptor.get(), LOCK_EX);
    if (::renameat(folder.get(), making.constData(), folder.get(), nativePath(name).constData()) != 0) {
        // `unlinkat` may overwrite `errno`, so the cause of the failure is saved first.
        const int code = errno;
        ::unlinkat(folder.get(), making.constData(), 0);
        return fail(systemError(code));
    }
    PendingFile file(*place, folderPath + '/' + name, std::move(folder), std::move(descriptor));
    // From here on the destructor has a name to remove.
    file.m_named = true;
    return file;
}

Result<PendingFile> PendingFile::copyOf(const OwnFolders& own, const QString& source, const QString& target)
{
    struct stat status = {};
    Result<Descriptor> opened = openRegularFile(source, status);
    if (!opened)
        return fail(opened.error());

    // The execute bits are dropped: a source with 0755 asks for 0644, which the process's umask
    // may narrow further.
    Result<PendingFile> copy = create(own, target, status.st_mode & permissionBits & 0666);
    QByteArray block(copyBlockSize, Qt::Uninitialized);
    // If `create` failed, the loop is skipped and its error is returned below. An early return
    // inside the loop destroys `copy` and with it the unfinished file.
    while (copy) {
        const ssize_t count = TEMP_FAILURE_RETRY(::read(opened->get(), block.data(), block.size()));
        if (count < 0)
            return failWithErrno();
        if (count == 0)
            break;
        if (const Result<void> written = copy->append({block.constData(), count}); !written)
            return fail(written.error());
    }
    return copy;
}

PendingFile::PendingFile(QString target, QString path, Descriptor folder, Descriptor descriptor)
    : m_target(std::move(target))
    , m_path(std::move(path))
    , m_folder(std::move(folder))
    , m_descriptor(std::move(descriptor))
{}

PendingFile::PendingFile(PendingFile&& other) noexcept
{
    *this = std::move(other);
}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept
{
    // Swapping hands the former file of this object to `other`, whose destructor discards it.
    // After a move construction `other` holds only the defaults and removes nothing.
    std::swap(m_named, other.m_named);
    std::swap(m_target, other.m_target);
    std::swap(m_path, other.m_path);
    std::swap(m_folder, other.m_folder);
    std::swap(m_descriptor, other.m_descriptor);
    return *this;
}

PendingFile::~PendingFile()
{
    // Closing is enough to make a file without a name vanish; a hidden one must also lose its
    // name, unless a commit has cleared `m_path`.
    m_descriptor = Descriptor();
    if (m_named && !m_path.isEmpty())
        ::unlinkat(m_folder.get(), nativePath(fileNameOf(m_path)).constData(), 0);
}

Result<void> PendingFile::append(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(::write(m_descriptor.get(), bytes.data(), bytes.size()));
        if (count < 0)
            return failWithErrno();
        // `write` may take fewer bytes than offered: after 4 of 10, the next turn offers the
        // remaining 6.
        bytes = bytes.sliced(count);
    }
    return {};
}

bool PendingFile::link(const QString& name)
{
    // `m_path` is a link to the open file, and the flag makes the call follow it. A name that is
    // taken fails with `EEXIST`, on which `commitUnderFreeName` relies.
    return ::linkat(AT_FDCWD, nativePath(m_path).constData(), m_folder.get(), nativePath(name).constData(),
                    AT_SYMLINK_FOLLOW)
           == 0;
}

Result<void> PendingFile::commit()
{
    const QByteArray name = nativePath(fileNameOf(m_target));
    // A regular file that is replaced passes its permissions on, so one with 0600 stays private. A
    // link or a missing target leaves those from `create`.
    if (struct stat old = {};
        ::fstatat(m_folder.get(), name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
        ::fchmod(m_descriptor.get(), old.st_mode & permissionBits);
    // The contents reach the disk before the name changes, so that a crash cannot leave the
    // target's name on unwritten data.
    if (::fsync(m_descriptor.get()) != 0)
        return failWithErrno();
    // Another file may have the target's name; it is replaced in one step.
    if (!m_named) {
        // Linking cannot replace an existing file but renaming can, so the file gets a hidden name
        // first. Once `m_named` is set, the destructor removes that name if the renaming fails.
        const QString hidden = hiddenName();
        if (!link(hidden))
            return failWithErrno();
        m_path = folderOf(m_target) + '/' + hidden;
        m_named = true;
    }
    if (::renameat(m_folder.get(), nativePath(fileNameOf(m_path)).constData(), m_folder.get(), name.constData()) != 0)
        return failWithErrno();
    m_path.clear();
    return {};
}

Result<QString> PendingFile::commitUnderFreeName()
{
    if (::fsync(m_descriptor.get()) != 0)
        return failWithErrno();
    const QString folder = folderOf(m_target);
    const QString stem = stemOf(m_target);
    // Unlike `extensionOf` this keeps the case, so "Take.WAV" becomes "Take 2.WAV".
    const QString extension = QFileInfo(m_target).suffix();
    if (m_named) {
        Result<QString> path = renameUnderFreeName(m_folder.get(), fileNameOf(m_path), folder, stem, extension);
        if (path)
            m_path.clear();
        return path;
    }
    for (;;) {
        const QString path = freePath(folder, stem, extension);
        // No hidden name is needed here, because nothing is to be replaced.
        if (link(fileNameOf(path))) {
            m_path.clear();
            return path;
        }
        // Another file took the name after `freePath` looked; the next turn finds a later number.
        if (errno != EEXIST)
            return failWithErrno();
    }
}

Result<QString> renameUnderFreeName(int folder, const QString& from, const QString& place, const QString& stem,
                                    const QString& extension)
{
    const QByteArray source = nativePath(from);
    for (;;) {
        const QString path = freePath(place, stem, extension);
        const QByteArray to = nativePath(fileNameOf(path));
        // With this flag the system checks the name and renames in one step, and reports a taken
        // name as `EEXIST`, which starts another turn.
        int status = ::renameat2(folder, source.constData(), folder, to.constData(), RENAME_NOREPLACE);
        if (status != 0 && errno == EINVAL) // Some network file systems do not know the flag.
            status = ::renameat(folder, source.constData(), folder, to.constData());
        if (status == 0)
            return path;
        if (errno != EEXIST)
            return failWithErrno();
    }
}

} // namespace velisto
