#include "base/Files.h"

#include "base/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velisto {

namespace {

constexpr qint64 largestDocument = 256LL << 20;
constexpr qsizetype copyBlockSize = 1 << 20;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

tl::unexpected<Error> failWithErrno()
{
    return fail(systemError(errno));
}

/// The caller closes the descriptor. A pipe or a device is refused without waiting for it.
Result<int> openRegularFile(const QString& path, struct stat& status)
{
    const int descriptor = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
    struct stat status = {};
    const Result<int> opened = openRegularFile(path, status);
    if (!opened)
        return fail(opened.error());
    const int descriptor = *opened;
    const auto closer = qScopeGuard([descriptor] { ::close(descriptor); });
    if (status.st_size > largestDocument)
        return fail(systemError(EFBIG));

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

Result<void> writeFile(const QString& target, QByteArrayView bytes)
{
    auto file = PendingFile::create(target);
    if (!file)
        return fail(file.error());
    return file->append(bytes).and_then([&] { return file->commit(); });
}

Result<void> makeFolder(const QString& path)
{
    std::error_code error;
    std::filesystem::create_directories(native(path).toStdString(), error);
    if (error)
        return fail(systemError(error.value()));
    return {};
}

Result<QString> keepUnreadableCopy(const QString& path)
{
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return fail(bytes.error());
    const QString copy = folderOf(path) + '/' + stemOf(path) + ".unlesbar." + extensionOf(path);
    if (readFile(copy) == bytes)
        return copy;
    auto file = PendingFile::create(copy);
    if (!file)
        return fail(file.error());
    return file->append(*bytes).and_then([&] { return file->commitUnderFreeName(); });
}

Result<PendingFile> PendingFile::create(const QString& target)
{
    // A link stays a link: the file behind it is replaced.
    const QFileInfo old(target);
    const QString real = old.isSymLink() && old.exists() ? old.canonicalFilePath() : target;
    const QString path = folderOf(real) + "/.velisto-" + QUuid::createUuid().toString(QUuid::Id128) + ".neu";
    const int descriptor = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return failWithErrno();
    return PendingFile(real, path, descriptor);
}

Result<PendingFile> PendingFile::copyOf(const QString& source, const QString& target)
{
    struct stat status = {};
    const Result<int> opened = openRegularFile(source, status);
    if (!opened)
        return fail(opened.error());
    const auto closer = qScopeGuard([&] { ::close(*opened); });

    Result<PendingFile> copy = create(target);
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

PendingFile::PendingFile(QString target, QString path, int descriptor)
    : m_target(std::move(target))
    , m_path(std::move(path))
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
    std::swap(m_descriptor, other.m_descriptor);
    return *this;
}

PendingFile::~PendingFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (!m_path.isEmpty())
        QFile::remove(m_path);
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
    if (QFileInfo(m_target).isFile())
        QFile::setPermissions(m_path, QFile::permissions(m_target));
    if (::fsync(m_descriptor) != 0 || std::rename(native(m_path).constData(), native(m_target).constData()) != 0)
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
        const QByteArray from = native(m_path);
        const QByteArray to = native(path);
        int status = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (status != 0 && errno == EINVAL) // Some network file systems do not know the flag.
            status = std::rename(from.constData(), to.constData());
        if (status == 0) {
            m_path.clear();
            return path;
        }
        if (errno != EEXIST)
            return failWithErrno();
    }
}

} // namespace velisto
