#include "base/Files.h"

#include "base/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUuid>

#include <cerrno>
#include <filesystem>
#include <mutex>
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

std::mutex ownFoldersLock;
QStringList ownFolders; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): shared with writing jobs.

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

tl::unexpected<Error> failWithErrno()
{
    return fail(systemError(errno));
}

/// The deepest own folder that holds `path`, or is it.
std::optional<QString> ownFolderOf(const QString& path)
{
    const std::scoped_lock lock(ownFoldersLock);
    std::optional<QString> deepest;
    for (const QString& folder : std::as_const(ownFolders)) {
        if ((folder == path || relativePathInside(folder, path)) && (!deepest || folder.size() > deepest->size()))
            deepest = folder;
    }
    return deepest;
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
Result<QString> placeToWrite(const QString& path)
{
    const QString target = standardized(path);
    const QString folder = folderOf(target);
    const std::optional<QString> own = ownFolderOf(folder);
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

Result<void> writeFile(const QString& target, QByteArrayView bytes)
{
    auto file = PendingFile::create(target);
    if (!file)
        return fail(file.error());
    return file->append(bytes).and_then([&] { return file->commit(); });
}

void setOwnFolders(const QStringList& folders)
{
    QStringList standardFolders;
    for (const QString& folder : folders)
        standardFolders.append(standardized(folder));
    const std::scoped_lock lock(ownFoldersLock);
    ownFolders = standardFolders;
}

Result<void> makeFolder(const QString& path)
{
    const QString folder = standardized(path);
    const std::optional<QString> own = ownFolderOf(folder);
    if (!own) {
        std::error_code error;
        std::filesystem::create_directories(native(folder).toStdString(), error);
        if (error)
            return fail(systemError(error.value()));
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
                return failWithErrno();
        } else if (!entry.isDir()) {
            return fail(systemError(ENOTDIR));
        } else if (!isWithin(realOwn, entry.canonicalFilePath())) {
            return fail(leadsOut(made, *own)); // The first part that leads out is a link.
        }
    }
    return {};
}

namespace {

void removeLeftoversIn(const QString& folder, int depth)
{
    static const QRegularExpression pendingName('^' + QRegularExpression::escape(pendingPrefix) + "[0-9a-f]{32}"
                                                + QRegularExpression::escape(pendingSuffix) + '$');
    const QDir entries(folder);
    for (const QString& name : entries.entryList({pendingPrefix + '*' + pendingSuffix},
                                                 QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (!pendingName.match(name).hasMatch())
            continue;
        const QString path = entries.filePath(name);
        struct stat status = {};
        const Result<int> opened = openRegularFile(path, status, O_NOFOLLOW);
        if (!opened)
            continue;
        // A writer holds its file locked until it is done; the system lets go of a killed writer's lock.
        if (::flock(*opened, LOCK_EX | LOCK_NB) == 0)
            ::unlink(native(path).constData());
        ::close(*opened);
    }
    if (depth > 0) {
        for (const QString& name : entries.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            removeLeftoversIn(entries.filePath(name), depth - 1);
    }
}

} // namespace

void removeLeftovers(const QString& folder)
{
    removeLeftoversIn(folder, 1);
}

Result<QString> keepAside(const QString& path, const std::function<Aside()>& judge)
{
    struct stat entry {};
    if (::lstat(native(path).constData(), &entry) != 0)
        return QString();
    const Aside why = judge();
    if (why == Aside::none)
        return QString();
    const Result<QString> place = placeToWrite(path);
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
    auto file = PendingFile::create(copy, permissions);
    if (!file)
        return fail(file.error());
    return file->append(*bytes).and_then([&] { return file->commitUnderFreeName(); });
}

Result<PendingFile> PendingFile::create(const QString& target, mode_t permissions)
{
    const Result<QString> place = placeToWrite(target);
    if (!place)
        return fail(place.error());
    const QString folder = folderOf(*place);
    const int folderDescriptor = ::open(native(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor < 0)
        return failWithErrno();
    const QString name = pendingPrefix + QUuid::createUuid().toString(QUuid::Id128) + pendingSuffix;
    const int descriptor = ::openat(folderDescriptor, native(name).constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
    if (descriptor < 0) {
        const int code = errno;
        ::close(folderDescriptor);
        return fail(systemError(code));
    }
    ::flock(descriptor, LOCK_EX); // Tells `removeLeftovers` that the file is in use.
    return PendingFile(*place, folder + '/' + name, folderDescriptor, descriptor);
}

Result<PendingFile> PendingFile::copyOf(const QString& source, const QString& target)
{
    struct stat status = {};
    const Result<int> opened = openRegularFile(source, status);
    if (!opened)
        return fail(opened.error());
    const auto closer = qScopeGuard([&] { ::close(*opened); });

    Result<PendingFile> copy = create(target, status.st_mode & permissionBits & 0666);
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
    if (!m_path.isEmpty())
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

Result<void> PendingFile::commit()
{
    const QByteArray name = native(fileNameOf(m_target));
    if (struct stat old = {};
        ::fstatat(m_folder, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
        ::fchmod(m_descriptor, old.st_mode & permissionBits);
    if (::fsync(m_descriptor) != 0
        || ::renameat(m_folder, native(fileNameOf(m_path)).constData(), m_folder, name.constData()) != 0)
        return failWithErrno();
    m_path.clear();
    return {};
}

Result<QString> PendingFile::commitUnderFreeName()
{
    if (::fsync(m_descriptor) != 0)
        return failWithErrno();
    for (;;) {
        const QString path = freePath(folderOf(m_target), stemOf(m_target), QFileInfo(m_target).suffix());
        const QByteArray from = native(fileNameOf(m_path));
        const QByteArray to = native(fileNameOf(path));
        int status = ::renameat2(m_folder, from.constData(), m_folder, to.constData(), RENAME_NOREPLACE);
        if (status != 0 && errno == EINVAL) // Some network file systems do not know the flag.
            status = ::renameat(m_folder, from.constData(), m_folder, to.constData());
        if (status == 0) {
            m_path.clear();
            return path;
        }
        if (errno != EEXIST)
            return failWithErrno();
    }
}

} // namespace velisto
