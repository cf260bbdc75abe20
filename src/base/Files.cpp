/*
 * Reads and writes whole files, makes folders and keeps copies of files, turning error codes of
 * the system into sentences for the user. Reading checks the opened descriptor rather than the
 * path, so the file that was checked is the one that is read. Writing goes through a
 * `PendingFile`, which is committed only after its bytes were appended. Folders and copies are
 * made with regard to `OwnFolders`, which says whose place a path is.
 */
#include "base/Files.h"

#include "base/FileError.h"
#include "base/Paths.h"

#include <QFileInfo>

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velisto {

namespace {

// 256 MiB; a file of exactly this size is still read.
constexpr qint64 largestDocument = 256LL << 20;
// Serves both as the mode for new folders, from which the system takes the umask, and as the mask
// for a file's permissions.
constexpr mode_t permissionBits = 0777;

// Call it directly after the failed call, before another one can overwrite `errno`.
tl::unexpected<Error> failWithErrno()
{
    return fail(systemError(errno));
}

Result<QByteArray> readRegularFile(const QString& path, int flags, mode_t* permissions = nullptr)
{
    struct stat status = {};
    const Result<Descriptor> opened = openRegularFile(path, status, flags);
    if (!opened)
        return fail(opened.error());
    // Checked before the buffer is allocated, since the whole file is held in memory.
    if (status.st_size > largestDocument)
        return fail(systemError(EFBIG));
    if (permissions)
        *permissions = status.st_mode & permissionBits;

    // The size is that at opening. What is appended later is not read, and a file that reports
    // size 0 gives an empty array.
    QByteArray bytes(status.st_size, Qt::Uninitialized);
    for (qsizetype done = 0; done < bytes.size();) {
        // `read` may deliver less than was asked for, and a signal may interrupt it, so the loop
        // goes on from `done`.
        const ssize_t count = TEMP_FAILURE_RETRY(::read(opened->get(), bytes.data() + done, bytes.size() - done));
        if (count < 0)
            return failWithErrno();
        // The file has shrunk meanwhile. If 100 bytes were expected and 60 came, the array is cut
        // to 60, which also ends the loop.
        if (count == 0)
            bytes.truncate(done);
        done += count;
    }
    return bytes;
}

/// A link that leads to nothing, as that of a disk that is not plugged in.
std::optional<Error> leadsNowhere(const QString& link)
{
    const QFileInfo entry(link);
    // `isSymLink` looks at the link itself, `exists` at what it leads to; only the two together
    // show a dangling link.
    if (!entry.isSymLink() || entry.exists())
        return std::nullopt;
    return Error{"„" + fileNameOf(link) + "“ führt zu einem Ordner, der nicht da ist: „" + entry.symLinkTarget()
                 + "“."};
}

/// The first link on the way to `path` that leads to nothing.
std::optional<Error> linkToNothingOn(const QString& path)
{
    QString along;
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        // For "/a/b" this tries "/a", then "/a/b", so `path` has to be absolute.
        along += '/' + part;
        if (std::optional<Error> nowhere = leadsNowhere(along))
            return nowhere;
    }
    return std::nullopt;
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

Result<Descriptor> openRegularFile(const QString& path, struct stat& status, int flags)
{
    // Without `O_NONBLOCK`, opening a named pipe would wait for a writer before the check below
    // could turn it down. Regular files are read as usual.
    Descriptor descriptor(::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags));
    if (!descriptor.isOpen())
        return failWithErrno();
    if (::fstat(descriptor.get(), &status) != 0)
        return failWithErrno();
    if (!S_ISREG(status.st_mode))
        return fail(S_ISDIR(status.st_mode) ? systemError(EISDIR) : Error{"Das ist keine gewöhnliche Datei."});
    return descriptor;
}

Result<Descriptor> openInPlace(const QString& path)
{
    // Neither creates nor truncates: the file must exist and keeps its content. A link in the last
    // place is refused.
    Descriptor descriptor(::open(nativePath(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (!descriptor.isOpen())
        return failWithErrno();
    return descriptor;
}

Result<QByteArray> readFile(const QString& path)
{
    return readRegularFile(path, 0);
}

Result<void> writeFile(const OwnFolders& own, const QString& target, QByteArrayView bytes)
{
    auto file = PendingFile::create(own, target);
    if (!file)
        return fail(file.error());
    return file->append(bytes).and_then([&] { return file->commit(); });
}

// Outside the own folders, missing parents are simply created and links followed. Inside one, each
// part is checked in turn, so that no link leads out of it. `notMade` rewords errors of the system
// and of dangling links, but not those about who owns the place.
Result<void> makeFolder(const OwnFolders& owners, const QString& path,
                        const std::function<Error(const Error&)>& notMade)
{
    const auto failed = [&](int code) { return fail(notMade ? notMade(systemError(code)) : systemError(code)); };
    const QString folder = standardized(path);
    if (const std::optional<QString> other = owners.otherProjectHolding(folder))
        return fail(belongsToOtherProject(folder, *other));
    const std::optional<QString> own = owners.holding(folder);
    if (!own) {
        std::error_code error;
        std::filesystem::create_directories(nativePath(folder).toStdString(), error);
        if (!error)
            return {};
        // The links are searched only after a failure, to name the one at fault instead of giving
        // a general error.
        if (const std::optional<Error> nowhere = linkToNothingOn(folder))
            return fail(notMade ? notMade(*nowhere) : *nowhere);
        return failed(error.value());
    }
    // An own folder that has vanished is reported, not made again. The canonical path is needed
    // because the own folder may itself be reached through a link.
    const QString realOwn = QFileInfo(*own).canonicalFilePath();
    if (realOwn.isEmpty() || !QFileInfo(realOwn).isDir())
        return fail(folderIsGone(*own));
    QString made = *own;
    for (const QString& part : relativePathInside(*own, folder).value_or(QString()).split('/', Qt::SkipEmptyParts)) {
        made += '/' + part;
        const QFileInfo entry(made);
        // A dangling link does not "exist" either. Without the second test `mkdir` would fail on
        // it with `EEXIST`, which is let pass below.
        if (!entry.exists() && !entry.isSymLink()) {
            // `EEXIST` is no failure here, as another program may have made the folder since
            // `entry` looked.
            if (::mkdir(nativePath(made).constData(), permissionBits) != 0 && errno != EEXIST)
                return failed(errno);
        } else if (const std::optional<Error> nowhere = leadsNowhere(made)) {
            return fail(notMade ? notMade(*nowhere) : *nowhere);
        } else if (!entry.isDir()) {
            return failed(ENOTDIR);
        } else if (!isWithin(realOwn, entry.canonicalFilePath())) {
            return fail(leadsOut(made, *own)); // The first part that leads out is a link.
        }
    }
    return {};
}

// An empty result means that nothing had to be kept. `judge` is asked only when something stands
// at `path`.
Result<QString> keepAside(const OwnFolders& own, const QString& path, const std::function<Aside()>& judge)
{
    struct stat entry {};
    // `lstat` does not follow links, so even a dangling one counts as present.
    if (::lstat(nativePath(path).constData(), &entry) != 0)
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
    const QString stem = stemOf(path) + (why == Aside::changed ? ".geändert" : ".unlesbar");
    // With the stem "film" and the extension "txt", a changed file goes to "film.geändert.txt".
    const QString copy = folderOf(path) + '/' + stem + '.' + extensionOf(path);
    // An equal copy from an earlier call is used again, so repeated calls do not pile up copies.
    // `bytes` holds a value here, so a copy that cannot be read never compares equal.
    if (readRegularFile(copy, O_NOFOLLOW) == bytes)
        return copy;
    // Whatever stands at the copy's name, a folder or a link that leads anywhere, is someone's and stays.
    auto file = PendingFile::create(own, freePath(folderOf(path), stem, extensionOf(path)), permissions);
    if (!file)
        return fail(file.error());
    return file->append(*bytes).and_then([&] { return file->commitUnderFreeName(); });
}

} // namespace velisto
