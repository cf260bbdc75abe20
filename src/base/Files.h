#pragma once

#include "base/Descriptor.h"
#include "base/Leftovers.h"
#include "base/OwnFolders.h"
#include "base/PendingFile.h"
#include "base/Result.h"

#include <QByteArray>

#include <functional>

struct stat;

namespace velisto {

/// The German description of an `errno` value.
Error systemError(int code);

/// A whole document. Anything but a regular file of a document's size is refused, so that no path can hang the
/// program or exhaust its memory.
Result<QByteArray> readFile(const QString& path);

/// Opens a regular file to read it and gives its `status`. A pipe or a device is refused without waiting for it.
Result<Descriptor> openRegularFile(const QString& path, struct stat& status, int flags = 0);

/// Opens the file at `path` to read it and write into it where it lies. A link there is refused.
Result<Descriptor> openInPlace(const QString& path);

/// Replaces `target` in one step; after a failure the old file is untouched.
Result<void> writeFile(const OwnFolders& own, const QString& target, QByteArrayView bytes);

/// With its missing parents. A folder that exists counts as made. Inside an own folder, only what lies below it is
/// made, and never through a link that leads out of it. Where a folder could not be made, `notMade` words the
/// system's reason; a refusal (a link that leads out, an own folder that is gone) speaks for itself.
Result<void> makeFolder(const OwnFolders& own, const QString& path,
                        const std::function<Error(const Error&)>& notMade = {});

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

} // namespace velisto
