#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A path is an absolute `QString`; the empty text stands for "no file".
namespace velisto {

/// The last component, with its extension.
QString fileNameOf(const QString& path);
/// The last component without its last extension.
QString stemOf(const QString& path);
/// The last extension in lower case, without the dot.
QString extensionOf(const QString& path);
QString folderOf(const QString& path);

/// How the system names the file: the form of a path that its calls take.
QByteArray nativePath(const QString& path);

/// Absolute, with "." and ".." resolved. Links are not followed.
QString standardized(const QString& path);

/// The way from `folder` down to `path`, if that lies inside it.
std::optional<QString> relativePathInside(const QString& folder, const QString& path);

/// Both paths lead to one existing file, through links or not.
bool isSameFile(const QString& first, const QString& second);

/// A name from a file or a peer may be joined to a folder only if this holds: it cannot lead out of the folder.
bool isPlainFileName(const QString& name);

/// "stem.extension" in `folder`, or the first of "stem 2.extension", "stem 3.extension" … that is not taken.
QString freePath(const QString& folder, const QString& stem, const QString& extension);

/// Local time as it stands in file names: "yyyy-MM-dd HH-mm-ss".
QString timeStamp(const QDateTime& time);

/// The first such stamp in the last component of `path`, if there is one and it names a date.
std::optional<QDateTime> timeStampIn(const QString& path);

} // namespace velisto
