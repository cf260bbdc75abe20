#pragma once

#include "base/Descriptor.h"
#include "base/Result.h"

#include <QStringList>

namespace velisto {

/// A folder held open, so that the files that are made, renamed and removed in it land in the folder that was checked,
/// whatever is renamed meanwhile. Names are plain file names in it. No call follows a link at a name.
class OpenFolder {
public:
    static Result<OpenFolder> open(const QString& path);

    const QString& path() const { return m_path; }
    int get() const { return m_descriptor.get(); }

    /// Both are the same folder, whatever their names.
    bool isSameAs(const OpenFolder& other) const;

    /// Something stands there, a link too.
    bool holds(const QString& name) const;
    /// The hidden files whose names end in `suffix`, in the order of their names. Links are left out.
    QStringList hiddenFiles(const QString& suffix) const;

    /// A new file to read and write. It must not exist yet.
    Result<Descriptor> createFile(const QString& name) const;
    /// A new file that is only added to, for a record that is appended line by line. It must not exist yet.
    Result<Descriptor> createRecord(const QString& name) const;
    enum class Access { read, readWrite };
    /// A file of this folder that nothing else shares: a regular file with a single name, not a link. Anything else
    /// is refused before a byte of it is read, and a pipe without waiting for it.
    Result<Descriptor> openOwnFile(const QString& name, Access access) const;

    /// Whether it is gone.
    bool remove(const QString& name) const;
    /// Puts the folder's entries on the disk, so that a power cut keeps a file that was made in it.
    void sync() const;

    /// Renames `from` to "`stem`.`extension`", with a number where that name is taken: it never replaces a file.
    /// Returns the path that it got.
    Result<QString> renameUnderFreeName(const QString& from, const QString& stem, const QString& extension) const;

private:
    OpenFolder(Descriptor descriptor, QString path);

    Descriptor m_descriptor;
    QString m_path;
};

/// Writes all of `bytes` at the end of `file` and returns once they are on the disk.
Result<void> appendSynced(int file, QByteArrayView bytes);

/// At most `mostBytes` from the end of `file`, and where they begin.
Result<std::pair<QByteArray, qint64>> readEnd(int file, qint64 mostBytes);

/// The `count` bytes of `file` from `at` on, fewer where it ends before.
Result<QByteArray> readAt(int file, qint64 at, qint64 count);
/// Writes all of `bytes` into `file` from `at` on, over what stands there.
Result<void> writeAt(int file, qint64 at, QByteArrayView bytes);
/// Returns once what was written to `file` is on the disk.
Result<void> syncData(int file);

/// Cuts `file` to no bytes, for a file that cannot be removed.
void empty(int file);

} // namespace velisto
