/*
 * Takes paths apart, brings them into one comparable form and finds names that are free. Most of
 * it works on the text of a path; `isSameFile` and `freePath` ask the file system. Comparisons and
 * `folderOf` go through `standardized`, so two spellings of a path agree, but two links to one
 * file do not.
 */
#include "base/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <filesystem>

namespace velisto {

namespace {

// `timeStampIn` reads with the same format, and its pattern has to keep the same shape.
constexpr auto timeStampFormat = "yyyy-MM-dd HH-mm-ss";

} // namespace

QString fileNameOf(const QString& path)
{
    // Cleaning drops a trailing slash, so "/a/b/" gives "b" and not the empty text.
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

QString stemOf(const QString& path)
{
    return QFileInfo(QDir::cleanPath(path)).completeBaseName();
}

QString extensionOf(const QString& path)
{
    return QFileInfo(QDir::cleanPath(path)).suffix().toLower();
}

QString folderOf(const QString& path)
{
    // The root is its own folder, so a loop that climbs with this needs an end of its own.
    return path.isEmpty() ? QString() : QFileInfo(standardized(path)).path();
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

QString standardized(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

std::optional<QString> relativePathInside(const QString& folder, const QString& path)
{
    // With the slash, "/a/bc" is not inside "/a/b", and neither is "/a/b" itself.
    const QString base = standardized(folder) + '/';
    const QString full = standardized(path);
    return full.startsWith(base) ? std::optional(full.sliced(base.size())) : std::nullopt;
}

bool isSameFile(const QString& first, const QString& second)
{
    // A missing file sets the error and makes the answer false, without an exception.
    std::error_code missing;
    return std::filesystem::equivalent(first.toStdString(), second.toStdString(), missing);
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains(QChar::Null);
}

QString freePath(const QString& folder, const QString& stem, const QString& extension)
{
    const QString ending = extension.isEmpty() ? QString() : '.' + extension;
    // `exists` follows links and is false for a broken one, which still occupies its name.
    const auto isTaken = [](const QFileInfo& entry) { return entry.exists() || entry.isSymLink(); };
    QString path = folder + '/' + stem + ending;
    // The name is free only at the moment of asking. Whoever takes it must be ready to find it
    // taken and ask again, as `renameUnderFreeName` does.
    for (int number = 2; isTaken(QFileInfo(path)); ++number)
        path = folder + '/' + stem + ' ' + QString::number(number) + ending;
    return path;
}

QString timeStamp(const QDateTime& time)
{
    return time.toLocalTime().toString(timeStampFormat);
}

std::optional<QDateTime> timeStampIn(const QString& path)
{
    static const QRegularExpression pattern(R"(\d{4}-\d{2}-\d{2} \d{2}-\d{2}-\d{2})");
    // Without a match the captured text is empty, which is no valid time; digits of the right
    // shape with a month 13 fail the same way.
    const QDateTime time = QDateTime::fromString(pattern.match(fileNameOf(path)).captured(), timeStampFormat);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

} // namespace velisto
