/*
 * Reaches the files of a folder through a descriptor that `open` obtains once, so that names are
 * resolved in that folder even after it is renamed. Only the listing of hidden files goes by the
 * stored path. The free functions work on descriptors of open files and repeat short or
 * interrupted transfers until everything is done, the file ends or an error comes. System errors
 * are returned as the text for `errno`.
 */
#include "base/OpenFolder.h"

#include "base/Files.h"
#include "base/Paths.h"

#include <QDir>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velisto {

Result<OpenFolder> OpenFolder::open(const QString& path)
{
    const QString place = standardized(path);
    // With `O_PATH` the folder needs no read permission. Such a descriptor serves the calls that
    // take a folder, but it cannot be synced; see `sync`.
    Descriptor descriptor(::open(nativePath(place).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor.isOpen())
        return fail(systemError(errno));
    return OpenFolder(std::move(descriptor), place);
}

OpenFolder::OpenFolder(Descriptor descriptor, QString path)
    : m_descriptor(std::move(descriptor))
    , m_path(std::move(path))
{}

bool OpenFolder::isSameAs(const OpenFolder& other) const
{
    struct stat one = {};
    struct stat another = {};
    return ::fstat(get(), &one) == 0 && ::fstat(other.get(), &another) == 0 && one.st_dev == another.st_dev
           && one.st_ino == another.st_ino;
}

bool OpenFolder::holds(const QString& name) const
{
    struct stat status = {};
    // The link itself is looked at, so one that leads nowhere counts too. Any failure, not only a
    // missing name, gives false.
    return ::fstatat(get(), nativePath(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

QStringList OpenFolder::hiddenFiles(const QString& suffix) const
{
    return QDir(m_path).entryList({".*" + suffix}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                                  QDir::Name);
}

namespace {

Result<Descriptor> create(int folder, const QString& name, int flags)
{
    // `O_EXCL` makes the check and the creation one step: a name that is taken, even by a link,
    // fails with `EEXIST`. The umask narrows the permissions.
    Descriptor file(
        ::openat(folder, nativePath(name).constData(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.isOpen())
        return fail(systemError(errno));
    return file;
}

} // namespace

Result<Descriptor> OpenFolder::createFile(const QString& name) const
{
    return create(get(), name, O_RDWR);
}

Result<Descriptor> OpenFolder::createRecord(const QString& name) const
{
    return create(get(), name, O_WRONLY | O_APPEND);
}

Result<Descriptor> OpenFolder::openOwnFile(const QString& name, Access access) const
{
    const int flags = access == Access::read ? O_RDONLY : O_RDWR;
    // Without `O_NONBLOCK`, opening a pipe to read would wait for a writer before the check below
    // could refuse it.
    Descriptor file(::openat(get(), nativePath(name).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen())
        return fail(systemError(errno));
    struct stat status = {};
    if (::fstat(file.get(), &status) != 0)
        return fail(systemError(errno));
    // With a second hard link, writing here would also change the file under its other name,
    // perhaps in another folder.
    if (!S_ISREG(status.st_mode) || status.st_nlink != 1)
        return fail(Error{"„" + name + "“ ist keine eigene Datei des Ordners und bleibt unverändert."});
    return file;
}

bool OpenFolder::remove(const QString& name) const
{
    return ::unlinkat(get(), nativePath(name).constData(), 0) == 0 || errno == ENOENT;
}

void OpenFolder::sync() const
{
    // `fsync` refuses an `O_PATH` descriptor, so the same folder is opened again through it, this
    // time for reading.
    const Descriptor readable(::openat(get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable.isOpen())
        ::fsync(readable.get());
}

Result<QString> OpenFolder::renameUnderFreeName(const QString& from, const QString& stem,
                                                const QString& extension) const
{
    return velisto::renameUnderFreeName(get(), from, m_path, stem, extension);
}

Result<void> appendSynced(int file, QByteArrayView bytes)
{
    for (QByteArrayView rest = bytes; !rest.isEmpty();) {
        // The bytes go to the descriptor's position, which is the end for a file from
        // `createRecord`. A write may take only a part: of 10 bytes with 4 written, the next round
        // gets the other 6.
        const ssize_t count = TEMP_FAILURE_RETRY(::write(file, rest.data(), rest.size()));
        if (count < 0)
            return fail(systemError(errno));
        rest = rest.sliced(count);
    }
    return syncData(file);
}

Result<std::pair<QByteArray, qint64>> readEnd(int file, qint64 mostBytes)
{
    struct stat status = {};
    if (::fstat(file, &status) != 0)
        return fail(systemError(errno));
    // Of 100 bytes with `mostBytes` 30, reading starts at 70; a file of 20 bytes is read whole
    // from 0.
    const qint64 from = std::max<qint64>(status.st_size - mostBytes, 0);
    return readAt(file, from, status.st_size - from).map([&](const QByteArray& bytes) {
        return std::pair{bytes, from};
    });
}

Result<QByteArray> readAt(int file, qint64 at, qint64 count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t read = TEMP_FAILURE_RETRY(::pread(file, bytes.data() + done, bytes.size() - done, at + done));
        if (read < 0)
            return fail(systemError(errno));
        if (read == 0)
            break;
        done += read;
    }
    // The buffer starts uninitialized, so the part that was not filled must be cut off when the
    // file ends early.
    bytes.truncate(done);
    return bytes;
}

Result<void> writeAt(int file, qint64 at, QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        // Linux appends whatever the offset when a file was opened with `O_APPEND`, so `file` must
        // not come from `createRecord`.
        const ssize_t count = TEMP_FAILURE_RETRY(::pwrite(file, bytes.data() + done, bytes.size() - done, at + done));
        if (count < 0)
            return fail(systemError(errno));
        if (count == 0) // Nothing written, and nothing will be: asking again would never end.
            return fail(systemError(EIO));
        done += count;
    }
    return {};
}

Result<void> syncData(int file)
{
    // Covers the contents and the size needed to read them back, but not the name of a new file,
    // which takes `OpenFolder::sync`.
    if (::fdatasync(file) != 0)
        return fail(systemError(errno));
    return {};
}

void empty(int file)
{
    (void)::ftruncate(file, 0);
}

} // namespace velisto
