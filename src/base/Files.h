#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

#include <sys/types.h>

namespace velisto {

/// The German description of an `errno` value.
Error systemError(int code);

/// A whole document. Anything but a regular file of a document's size is refused, so that no path can hang the
/// program or exhaust its memory.
Result<QByteArray> readFile(const QString& path);

/// Replaces `target` in one step; after a failure the old file is untouched.
Result<void> writeFile(const QString& target, QByteArrayView bytes);

/// The folders that the files of the open project belong to, such as the project and its recordings folder. No file
/// in them is written, replaced or copied aside through a link that leads out of them, and once one of them is gone,
/// `makeFolder` makes neither it nor anything in it again. Elsewhere a file's own folder takes their place.
void setOwnFolders(const QStringList& folders);

/// With its missing parents. A folder that exists counts as made. Inside an own folder, only what lies below it is
/// made, and never through a link that leads out of it.
Result<void> makeFolder(const QString& path);

/// Removes the hidden files that writers of this program left in `folder` and the folders in it when they were
/// killed, and only those: a file that a writer still holds stays.
void removeLeftovers(const QString& folder);

/// Why a file is kept aside before it is replaced. It names the copy: "takes.unlesbar.json",
/// "sprechertext.geändert.json".
enum class Aside {
    none,
    unreadable, ///< The program cannot understand what stands in the file.
    changed,    ///< Someone else changed the file since the program read it.
};

/// Copies what stands at `path` to a free name beside it before something is written over it, when `judge` finds a
/// reason. Where nothing stands, not even a link, nothing is judged or copied. Returns the copy, or an empty text when
/// none was made; an identical earlier copy is reused. The copy has the original's permissions or fewer, and a file
/// that lies outside the folder is not copied.
Result<QString> keepAside(const QString& path, const std::function<Aside()>& judge);

/// A hidden sibling of the file that is being made. It takes the target's place on `commit` and is removed otherwise,
/// so a half-written file never carries the final name.
class PendingFile {
public:
    /// A link at `target` is followed only when it stays inside the folder; otherwise the write is refused.
    static Result<PendingFile> create(const QString& target, mode_t permissions = 0666);

    /// Begins with the bytes of `source`, a regular file of any size, and has its permissions or fewer.
    static Result<PendingFile> copyOf(const QString& source, const QString& target);

    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    ~PendingFile();

    /// For writers that open the file themselves. The name does not end in the target's extension.
    const QString& path() const { return m_path; }

    Result<void> append(QByteArrayView bytes);

    /// Flushes the file to the disk and replaces the target.
    Result<void> commit();

    /// Like `commit`, but never replaces a file: a taken name gets a number. Returns the path that it got.
    Result<QString> commitUnderFreeName();

private:
    PendingFile(QString target, QString path, int folder, int descriptor);

    QString m_target;
    QString m_path;    ///< Empty once committed.
    int m_folder = -1; ///< Where both lie, so that the file lands in the folder that was checked.
    int m_descriptor = -1;
};

} // namespace velisto
