#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace velisto {

/// The German description of an `errno` value.
Error systemError(int code);

/// A whole document. Anything but a regular file of a document's size is refused, so that no path can hang the
/// program or exhaust its memory.
Result<QByteArray> readFile(const QString& path);

/// The folders that the files of one project belong to and that the writers are given: the project's folder and its
/// recordings folder, wherever that lies. No file in them is written, replaced or copied aside through a link that
/// leads out of the deepest one that holds it, and once one of them is gone, `makeFolder` makes neither it nor
/// anything in it again. For a file outside them, and without any (`OwnFolders{}`, for what belongs to no project),
/// the file's own folder takes their place. A value, to be handed to writers on any thread.
class OwnFolders {
public:
    OwnFolders() = default;
    explicit OwnFolders(const QStringList& folders);

    /// The deepest one that holds `path`, or is it.
    std::optional<QString> holding(const QString& path) const;

    const QStringList& folders() const { return m_folders; }

    bool operator==(const OwnFolders&) const = default;

private:
    QStringList m_folders;
};

/// Replaces `target` in one step; after a failure the old file is untouched.
Result<void> writeFile(const OwnFolders& own, const QString& target, QByteArrayView bytes);

/// With its missing parents. A folder that exists counts as made. Inside an own folder, only what lies below it is
/// made, and never through a link that leads out of it. Where a folder could not be made, `notMade` words the
/// system's reason; a refusal (a link that leads out, an own folder that is gone) speaks for itself.
Result<void> makeFolder(const OwnFolders& own, const QString& path,
                        const std::function<Error(const Error&)>& notMade = {});

/// Removes the hidden files that writers of this program left in the own folders and the folders in them when they
/// were killed, and only those: a file that a writer still holds stays, and no link is followed.
void removeLeftovers(const OwnFolders& own);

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
Result<QString> keepAside(const OwnFolders& own, const QString& path, const std::function<Aside()>& judge);

/// Renames `from`, a file in the open folder `folder` that lies at `place`, to "`stem`.`extension`" there, with a
/// number where that name is taken: it never replaces a file. Returns the path that it got.
Result<QString> renameUnderFreeName(int folder, const QString& from, const QString& place, const QString& stem,
                                    const QString& extension);

/// The file that is being made, beside its target. It takes the target's place on `commit` and is gone otherwise,
/// so a half-written file never carries the final name. Where the file system allows it, the file has no name at all
/// until then, so not even a killed writer leaves it behind; elsewhere it is a hidden sibling.
class PendingFile {
public:
    /// A link at `target` is followed only when it stays inside the folder; otherwise the write is refused.
    static Result<PendingFile> create(const OwnFolders& own, const QString& target, mode_t permissions = 0666);

    /// Begins with the bytes of `source`, a regular file of any size, and has its permissions or fewer.
    static Result<PendingFile> copyOf(const OwnFolders& own, const QString& source, const QString& target);

    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    ~PendingFile();

    /// For writers of this process that open the file themselves. The name does not end in the target's extension.
    const QString& path() const { return m_path; }

    Result<void> append(QByteArrayView bytes);

    /// Flushes the file to the disk and replaces the target.
    Result<void> commit();

    /// Like `commit`, but never replaces a file: a taken name gets a number. Returns the path that it got.
    Result<QString> commitUnderFreeName();

private:
    PendingFile(QString target, QString path, int folder, int descriptor);

    /// Gives the file without a name one in its folder.
    bool link(const QString& name);

    QString m_target;
    QString m_path;       ///< Empty once committed.
    bool m_named = false; ///< Whether `m_path` is a name in the folder, rather than the open file's.
    int m_folder = -1;    ///< Where both lie, so that the file lands in the folder that was checked.
    int m_descriptor = -1;
};

} // namespace velisto
