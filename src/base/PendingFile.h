#pragma once

#include "base/Descriptor.h"
#include "base/OwnFolders.h"
#include "base/Result.h"

#include <QByteArray>

#include <sys/types.h>

namespace velisto {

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

    /// Whether `name` is one that only the hidden file of a writer has, where the file system cannot leave it
    /// without a name.
    static bool isHiddenName(const QString& name);

private:
    PendingFile(QString target, QString path, Descriptor folder, Descriptor descriptor);

    /// Gives the file without a name one in its folder.
    bool link(const QString& name);

    QString m_target;
    QString m_path;       ///< Empty once committed.
    bool m_named = false; ///< Whether `m_path` is a name in the folder, rather than the open file's.
    Descriptor m_folder;  ///< Where both lie, so that the file lands in the folder that was checked.
    Descriptor m_descriptor;
};

/// Renames `from`, a file in the open folder `folder` that lies at `place`, to "`stem`.`extension`" there, with a
/// number where that name is taken: it never replaces a file. Returns the path that it got.
Result<QString> renameUnderFreeName(int folder, const QString& from, const QString& place, const QString& stem,
                                    const QString& extension);

} // namespace velisto
