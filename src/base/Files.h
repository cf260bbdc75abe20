#pragma once

#include "base/Result.h"

#include <QByteArray>

namespace velisto {

/// The German description of an `errno` value.
Error systemError(int code);

/// A whole document. Anything but a regular file of a document's size is refused, so that no path can hang the
/// program or exhaust its memory.
Result<QByteArray> readFile(const QString& path);

/// Replaces `target` in one step; after a failure the old file is untouched.
Result<void> writeFile(const QString& target, QByteArrayView bytes);

/// With its missing parents. A folder that exists counts as made.
Result<void> makeFolder(const QString& path);

/// Copies a file that could not be understood to a free name beside it ("takes.unlesbar.json"), before something is
/// written over it. Returns the copy; an identical earlier copy is reused.
Result<QString> keepUnreadableCopy(const QString& path);

/// A hidden sibling of the file that is being made. It takes the target's place on `commit` and is removed otherwise,
/// so a half-written file never carries the final name.
class PendingFile {
public:
    static Result<PendingFile> create(const QString& target);

    /// Begins with the bytes of `source`, a regular file of any size.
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
    PendingFile(QString target, QString path, int descriptor);

    QString m_target;
    QString m_path; ///< Empty once committed.
    int m_descriptor = -1;
};

} // namespace velisto
