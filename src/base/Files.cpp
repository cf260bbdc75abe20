#include "base/Files.h"

#include "base/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUuid>

#include <dirent.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velisto {

namespace {

constexpr qint64 largestDocument = 256LL << 20;
constexpr qsizetype copyBlockSize = 1 << 20;
constexpr mode_t permissionBits = 0777;

/// The name of a writer's hidden file, and nothing else.
const QString pendingPrefix = ".velisto-";
const QString pendingSuffix = ".neu";

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

tl::unexpected<Error> failWithErrno()
{
    return fail(systemError(errno));
}

QString pendingName()
{
    return pendingPrefix + QUuid::createUuid().toString(QUuid::Id128) + pendingSuffix;
}

bool isWithin(const QString& realFolder, const QString& realPath)
{
    return realPath == realFolder || realPath.startsWith(realFolder.endsWith('/') ? realFolder : realFolder + '/');
}

Error leadsOut(const QString& path, const QString& folder)
{
    return {"„" + fileNameOf(path) + "“ ist eine Verknüpfung, die aus dem Ordner „" + fileNameOf(folder)
            + "“ hinausführt, und bleibt unverändert."};
}

Error liesBehindLink(const QString& path, const QString& folder)
{
    return {"„" + fileNameOf(path) + "“ liegt hinter einer Verknüpfung, die aus dem Ordner „" + fileNameOf(folder)
            + "“ hinausführt, und bleibt unverändert."};
}

Error folderIsGone(const QString& folder)
{
    return {"Den Ordner „" + fileNameOf(folder) + "“ gibt es nicht mehr."};
}

/// Where a file that is written at `path` really lies: there, or where a link that stays inside its folder leads.
/// The folder is the own folder that holds it, else the one it is named in.
Result<QString> placeToWrite(const OwnFolders& owners, const QString& path)
{
    const QString target = standardized(path);
    const QString folder = folderOf(target);
    const std::optional<QString> own = owners.holding(folder);
    const QString realFolder = QFileInfo(own.value_or(folder)).canonicalFilePath();
    if (realFolder.isEmpty())
        return own ? Result<QString>(fail(folderIsGone(*own))) : Result<QString>(target);

    struct stat entry = {};
    if (::lstat(native(target).constData(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
        std::error_code error;
        const auto real = std::filesystem::weakly_canonical(native(target).toStdString(), error);
        const QString place = QFile::decodeName(QByteArray::fromStdString(real.string()));
        if (error || place == realFolder || !isWithin(realFolder, place))
            return fail(leadsOut(target, own.value_or(folder)));
        return place;
    }
    if (const QString realParent = QFileInfo(folder).canonicalFilePath();
        !realParent.isEmpty() && !isWithin(realFolder, realParent))
        return fail(liesBehindLink(target, own.value_or(folder)));
    return target;
}

/// The caller closes the descriptor. A pipe or a device is refused without waiting for it.
Result<int> openRegularFile(const QString& path, struct stat& status, int flags = 0)
{
    const int descriptor = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags);
    if (descriptor < 0)
        return failWithErrno();
    auto closer = qScopeGuard([descriptor] { ::close(descriptor); });
    if (::fstat(descriptor, &status) != 0)
        return failWithErrno();
    if (!S_ISREG(status.st_mode))
        return fail(S_ISDIR(status.st_mode) ? systemError(EISDIR) : Error{"Das ist keine gewöhnliche Datei."});
    closer.dismiss();
    return descriptor;
}

Result<QByteArray> readRegularFile(const QString& path, int flags, mode_t* permissions = nullptr)
{
    struct stat status = {};
    const Result<int> opened = openRegularFile(path, status, flags);
    if (!opened)
        return fail(opened.error());
    const int descriptor = *opened;
    const auto closer = qScopeGuard([descriptor] { ::close(descriptor); });
    if (status.st_size > largestDocument)
        return fail(systemError(EFBIG));
    if (permissions)
        *permissions = status.st_mode & permissionBits;

    QByteArray bytes(status.st_size, Qt::Uninitialized);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t count = TEMP_FAILURE_RETRY(::read(descriptor, bytes.data() + done, bytes.size() - done));
        if (count < 0)
            return failWithErrno();
        if (count == 0)
            bytes.truncate(done);
        done += count;
    }
    return bytes;
}

} // namespace

Error systemError(int code)
{
    switch (code) {
    case ENOENT:
        return {"Die Datei oder der Ordner existiert nicht."};
    case EACCES:
    case EPERM:
        return {"Die Zugriffsrechte fehlen."};
    case EROFS:
        return {"Der Datenträger ist schreibgeschützt."};
    case ENOSPC:
    case EDQUOT:
        return {"Auf dem Datenträger ist kein Platz mehr."};
    case EFBIG:
        return {"Die Datei ist zu groß."};
    case EISDIR:
        return {"An dieser Stelle liegt ein Ordner."};
    case ENOTDIR:
    case EEXIST:
        return {"An der Stelle des Ordners liegt eine Datei."};
    case ENAMETOOLONG:
        return {"Der Name ist zu lang."};
    case EIO:
        return {"Der Datenträger meldet einen Fehler."};
    default:
        return {"Systemfehler (" + qt_error_string(code) + ")."};
    }
}

Result<QByteArray> readFile(const QString& path)
{
    return readRegularFile(path, 0);
}

OwnFolders::OwnFolders(const QStringList& folders)
{
    for (const QString& folder : folders)
        m_folders.append(standardized(folder));
}

std::optional<QString> OwnFolders::holding(const QString& path) const
{
    std::optional<QString> deepest;
    for (const QString& folder : m_folders) {
        if ((folder == path || relativePathInside(folder, path)) && (!deepest || folder.size() > deepest->size()))
            deepest = folder;
    }
    return deepest;
}

Result<void> writeFile(const OwnFolders& own, const QString& target, QByteArrayView bytes)
{
    auto file = PendingFile::create(own, target);
    if (!file)
        return fail(file.error());
    return file->append(bytes).and_then([&] { return file->commit(); });
}

Result<void> makeFolder(const OwnFolders& owners, const QString& path,
                        const std::function<Error(const Error&)>& notMade)
{
    const auto failed = [&](int code) { return fail(notMade ? notMade(systemError(code)) : systemError(code)); };
    const QString folder = standardized(path);
    const std::optional<QString> own = owners.holding(folder);
    if (!own) {
        std::error_code error;
        std::filesystem::create_directories(native(folder).toStdString(), error);
        if (error)
            return failed(error.value());
        return {};
    }
    const QString realOwn = QFileInfo(*own).canonicalFilePath();
    if (realOwn.isEmpty() || !QFileInfo(realOwn).isDir())
        return fail(folderIsGone(*own));
    QString made = *own;
    for (const QString& part : relativePathInside(*own, folder).value_or(QString()).split('/', Qt::SkipEmptyParts)) {
        made += '/' + part;
        const QFileInfo entry(made);
        if (!entry.exists() && !entry.isSymLink()) {
            if (::mkdir(native(made).constData(), permissionBits) != 0 && errno != EEXIST)
                return failed(errno);
        } else if (!entry.isDir()) {
            return failed(ENOTDIR);
        } else if (!isWithin(realOwn, entry.canonicalFilePath())) {
            return fail(leadsOut(made, *own)); // The first part that leads out is a link.
        }
    }
    return {};
}

namespace {

/// Only below `folder`, a descriptor of a folder that is not a link: no link is followed, neither to a file nor to
/// a folder.
void removeLeftoversIn(int folder, int depth)
{
    static const QRegularExpression pendingName('^' + QRegularExpression::escape(pendingPrefix) + "[0-9a-f]{32}"
                                                + QRegularExpression::escape(pendingSuffix) + '$');
    DIR* const entries = ::fdopendir(::dup(folder));
    if (!entries)
        return;
    const auto closer = qScopeGuard([entries] { ::closedir(entries); });
    QList<QByteArray> folders;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (!pendingName.match(QFile::decodeName(name)).hasMatch()) {
            if ((entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN) && name != "." && name != "..")
                folders.append(name);
            continue;
        }
        const int file = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0)
            continue;
        struct stat status = {};
        // A writer holds its file locked from before it has this name until it is done; the system lets go of a
        // killed writer's lock.
        if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && ::flock(file, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder, name.constData(), 0);
        ::close(file);
    }
    if (depth <= 0)
        return;
    for (const QByteArray& name : std::as_const(folders)) {
        const int inner = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0)
            continue;
        removeLeftoversIn(inner, depth - 1);
        ::close(inner);
    }
}

} // namespace

void removeLeftovers(const OwnFolders& own)
{
    for (const QString& path : own.folders()) {
        const int folder = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            continue;
        removeLeftoversIn(folder, 1);
        ::close(folder);
    }
}

Result<QString> keepAside(const OwnFolders& own, const QString& path, const std::function<Aside()>& judge)
{
    struct stat entry {};
    if (::lstat(native(path).constData(), &entry) != 0)
        return QString();
    const Aside why = judge();
    if (why == Aside::none)
        return QString();
    const Result<QString> place = placeToWrite(own, path);
    if (!place)
        return fail(place.error());
    mode_t permissions = 0;
    const Result<QByteArray> bytes = readRegularFile(*place, O_NOFOLLOW, &permissions);
    if (!bytes)
        return fail(bytes.error());
    const QString mark = why == Aside::changed ? ".geändert." : ".unlesbar.";
    const QString copy = folderOf(path) + '/' + stemOf(path) + mark + extensionOf(path);
    if (readFile(copy) == bytes)
        return copy;
    auto file = PendingFile::create(own, copy, permissions);
    if (!file)
        return fail(file.error());
    return file->append(*bytes).and_then([&] { return file->commitUnderFreeName(); });
}

Result<PendingFile> PendingFile::create(const OwnFolders& own, const QString& target, mode_t permissions)
{
    const Result<QString> place = placeToWrite(own, target);
    if (!place)
        return fail(place.error());
    const QString folder = folderOf(*place);
    const int folderDescriptor = ::open(native(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor < 0)
        return failWithErrno();
    auto closer = qScopeGuard([folderDescriptor] { ::close(folderDescriptor); });

    // A file without a name is gone with the writer, however it ends. Writers reach it through the process's own
    // view of its descriptors.
    const int unnamed = ::openat(folderDescriptor, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions);
    if (unnamed < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return failWithErrno();
    if (const QString reached = "/proc/self/fd/" + QString::number(unnamed);
        unnamed >= 0 && ::access(native(reached).constData(), F_OK) == 0) {
        closer.dismiss();
        ::flock(unnamed, LOCK_EX);
        return PendingFile(*place, reached, folderDescriptor, unnamed);
    }
    if (unnamed >= 0)
        ::close(unnamed);
    // Where the file system cannot make one, the file is locked before it gets the name that `removeLeftovers` looks
    // for, so that it is never taken for a killed writer's.
    const QString name = pendingName();
    const QByteArray making = native(name + "~");
    const int descriptor = ::openat(folderDescriptor, making.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
    if (descriptor < 0)
        return failWithErrno();
    ::flock(descriptor, LOCK_EX);
    if (::renameat(folderDescriptor, making.constData(), folderDescriptor, native(name).constData()) != 0) {
        const int code = errno;
        ::unlinkat(folderDescriptor, making.constData(), 0);
        ::close(descriptor);
        return fail(systemError(code));
    }
    closer.dismiss();
    PendingFile file(*place, folder + '/' + name, folderDescriptor, descriptor);
    file.m_named = true;
    return file;
}

Result<PendingFile> PendingFile::copyOf(const OwnFolders& own, const QString& source, const QString& target)
{
    struct stat status = {};
    const Result<int> opened = openRegularFile(source, status);
    if (!opened)
        return fail(opened.error());
    const auto closer = qScopeGuard([&] { ::close(*opened); });

    Result<PendingFile> copy = create(own, target, status.st_mode & permissionBits & 0666);
    QByteArray block(copyBlockSize, Qt::Uninitialized);
    while (copy) {
        const ssize_t count = TEMP_FAILURE_RETRY(::read(*opened, block.data(), block.size()));
        if (count < 0)
            return failWithErrno();
        if (count == 0)
            break;
        if (const Result<void> written = copy->append({block.constData(), count}); !written)
            return fail(written.error());
    }
    return copy;
}

PendingFile::PendingFile(QString target, QString path, int folder, int descriptor)
    : m_target(std::move(target))
    , m_path(std::move(path))
    , m_folder(folder)
    , m_descriptor(descriptor)
{}

PendingFile::PendingFile(PendingFile&& other) noexcept
{
    *this = std::move(other);
}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept
{
    std::swap(m_named, other.m_named);
    std::swap(m_target, other.m_target);
    std::swap(m_path, other.m_path);
    std::swap(m_folder, other.m_folder);
    std::swap(m_descriptor, other.m_descriptor);
    return *this;
}

PendingFile::~PendingFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (m_named && !m_path.isEmpty())
        ::unlinkat(m_folder, native(fileNameOf(m_path)).constData(), 0);
    if (m_folder >= 0)
        ::close(m_folder);
}

Result<void> PendingFile::append(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(::write(m_descriptor, bytes.data(), bytes.size()));
        if (count < 0)
            return failWithErrno();
        bytes = bytes.sliced(count);
    }
    return {};
}

bool PendingFile::link(const QString& name)
{
    return ::linkat(AT_FDCWD, native(m_path).constData(), m_folder, native(name).constData(), AT_SYMLINK_FOLLOW) == 0;
}

Result<void> PendingFile::commit()
{
    const QByteArray name = native(fileNameOf(m_target));
    if (struct stat old = {};
        ::fstatat(m_folder, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
        ::fchmod(m_descriptor, old.st_mode & permissionBits);
    if (::fsync(m_descriptor) != 0)
        return failWithErrno();
    // Another file may have the target's name; it is replaced in one step.
    if (!m_named) {
        const QString hidden = pendingName();
        if (!link(hidden))
            return failWithErrno();
        m_path = folderOf(m_target) + '/' + hidden;
        m_named = true;
    }
    if (::renameat(m_folder, native(fileNameOf(m_path)).constData(), m_folder, name.constData()) != 0)
        return failWithErrno();
    m_path.clear();
    return {};
}

Result<QString> PendingFile::commitUnderFreeName()
{
    if (::fsync(m_descriptor) != 0)
        return failWithErrno();
    const QString folder = folderOf(m_target);
    const QString stem = stemOf(m_target);
    const QString extension = QFileInfo(m_target).suffix();
    if (m_named) {
        Result<QString> path = renameUnderFreeName(m_folder, fileNameOf(m_path), folder, stem, extension);
        if (path)
            m_path.clear();
        return path;
    }
    for (;;) {
        const QString path = freePath(folder, stem, extension);
        if (link(fileNameOf(path))) {
            m_path.clear();
            return path;
        }
        if (errno != EEXIST)
            return failWithErrno();
    }
}

Result<QString> renameUnderFreeName(int folder, const QString& from, const QString& place, const QString& stem,
                                    const QString& extension)
{
    const QByteArray source = native(from);
    for (;;) {
        const QString path = freePath(place, stem, extension);
        const QByteArray to = native(fileNameOf(path));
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
