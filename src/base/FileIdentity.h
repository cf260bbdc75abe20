#pragma once

#include <QtGlobal>

#include <optional>

class QString;

namespace velisto {

/// A regular file as the system knows it: another file in its place, or any change to it, differs.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    /// An inode of a removed file may be given to the next one; this tells them apart. None where the file system
    /// does not keep it. In nanoseconds since the epoch, as `modified`.
    std::optional<qint64> born;
    qint64 size = 0;
    qint64 modified = 0;

    /// None for anything but a regular file; a link at `path` is not followed.
    static std::optional<FileIdentity> of(const QString& path);
    /// Of an open file; none for anything but a regular file.
    static std::optional<FileIdentity> of(int file);
};

} // namespace velisto
