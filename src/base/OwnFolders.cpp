#include "base/OwnFolders.h"

#include "base/FileError.h"
#include "base/Paths.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

#include <sys/stat.h>

namespace velisto {

namespace {

Error liesBehindLink(const QString& path, const QString& folder)
{
    return {"„" + fileNameOf(path) + "“ liegt hinter einer Verknüpfung, die aus dem Ordner „" + fileNameOf(folder)
            + "“ hinausführt, und bleibt unverändert."};
}

} // namespace

OwnFolders::OwnFolders(const QStringList& folders)
{
    for (const QString& folder : folders)
        m_folders.append(standardized(folder));
}

std::optional<QString> OwnFolders::holding(const QString& path) const
{
    std::optional<QString> deepest;
    for (const QString& folder : m_folders) {
        if ((folder == path || relativePathInside(folder, path)) && (!deepest || folder.size() > deepest->size()))
            deepest = folder;
    }
    return deepest;
}

bool isWithin(const QString& realFolder, const QString& realPath)
{
    return realPath == realFolder || realPath.startsWith(realFolder.endsWith('/') ? realFolder : realFolder + '/');
}

Error leadsOut(const QString& path, const QString& folder)
{
    return {"„" + fileNameOf(path) + "“ ist eine Verknüpfung, die aus dem Ordner „" + fileNameOf(folder)
            + "“ hinausführt, und bleibt unverändert."};
}

Result<QString> placeToWrite(const OwnFolders& owners, const QString& path)
{
    const QString target = standardized(path);
    const QString folder = folderOf(target);
    const std::optional<QString> own = owners.holding(folder);
    const QString realFolder = QFileInfo(own.value_or(folder)).canonicalFilePath();
    if (realFolder.isEmpty())
        return own ? Result<QString>(fail(folderIsGone(*own))) : Result<QString>(target);

    struct stat entry = {};
    if (::lstat(nativePath(target).constData(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
        std::error_code error;
        const auto real = std::filesystem::weakly_canonical(nativePath(target).toStdString(), error);
        const QString place = QFile::decodeName(QByteArray::fromStdString(real.string()));
        if (error || place == realFolder || !isWithin(realFolder, place))
            return fail(leadsOut(target, own.value_or(folder)));
        return place;
    }
    if (const QString realParent = QFileInfo(folder).canonicalFilePath();
        !realParent.isEmpty() && !isWithin(realFolder, realParent))
        return fail(liesBehindLink(target, own.value_or(folder)));
    return target;
}

} // namespace velisto
