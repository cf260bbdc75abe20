/*
 * Decides whether a file may be written at a path and where its bytes really go, by comparing
 * paths once their links are resolved. `placeToWrite` first turns away whatever lies in another
 * project, then finds the deepest own folder, or the one the file is named in, and checks that no
 * link leads out of it. The outcome is a path to write at or a refusal worded for the user.
 */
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

OwnFolders::OwnFolders(const QStringList& folders, const QStringList& otherProjects)
{
    // Own folders keep their links, because `holding` compares them with paths as they are
    // spelled; `placeToWrite` resolves the chosen one at each call. The other projects are
    // resolved here, since they are compared with real paths only.
    for (const QString& folder : folders)
        m_folders.append(standardized(folder));
    for (const QString& folder : otherProjects)
        m_otherProjects.append(realPathOf(folder));
}

std::optional<QString> OwnFolders::otherProjectHolding(const QString& path) const
{
    if (m_otherProjects.isEmpty())
        return std::nullopt;
    const QString real = realPathOf(path);
    for (const QString& folder : m_otherProjects) {
        if (isWithin(folder, real))
            return folder;
    }
    return std::nullopt;
}

std::optional<QString> OwnFolders::holding(const QString& path) const
{
    std::optional<QString> deepest;
    for (const QString& folder : m_folders) {
        // The equality needs `path` in standardized form, as the stored folders are. Every match
        // is an ancestor of the same path, so the longer text is the deeper folder: of "/p" and
        // "/p/a", "/p/a/x" gets "/p/a".
        if ((folder == path || relativePathInside(folder, path)) && (!deepest || folder.size() > deepest->size()))
            deepest = folder;
    }
    return deepest;
}

bool isWithin(const QString& realFolder, const QString& realPath)
{
    // The slash keeps "/a/bc" from counting as part of "/a/b". The root already ends in one.
    return realPath == realFolder || realPath.startsWith(realFolder.endsWith('/') ? realFolder : realFolder + '/');
}

Error leadsOut(const QString& path, const QString& folder)
{
    return {"„" + fileNameOf(path) + "“ ist eine Verknüpfung, die aus dem Ordner „" + fileNameOf(folder)
            + "“ hinausführt, und bleibt unverändert."};
}

Error belongsToOtherProject(const QString& path, const QString& project)
{
    return {"„" + fileNameOf(path) + "“ gehört zum Projekt „" + fileNameOf(project) + "“ und bleibt unverändert."};
}

QString realPathOf(const QString& path)
{
    std::error_code error;
    // Links are resolved as far as the path exists, and the rest is appended. On an error the path
    // keeps its links.
    const auto real = std::filesystem::weakly_canonical(nativePath(standardized(path)).toStdString(), error);
    return error ? standardized(path) : standardized(QFile::decodeName(QByteArray::fromStdString(real.string())));
}

Result<QString> placeToWrite(const OwnFolders& owners, const QString& path)
{
    const QString target = standardized(path);
    if (const std::optional<QString> other = owners.otherProjectHolding(target))
        return fail(belongsToOtherProject(target, *other));
    const QString folder = folderOf(target);
    const std::optional<QString> own = owners.holding(folder);
    const QString realFolder = QFileInfo(own.value_or(folder)).canonicalFilePath();
    // An empty canonical path means that the folder does not exist. That is an error for an own
    // folder; otherwise the caller meets the missing folder when it opens it.
    if (realFolder.isEmpty())
        return own ? Result<QString>(fail(folderIsGone(*own))) : Result<QString>(target);

    struct stat entry = {};
    // `lstat` looks at the link itself, so a link whose destination does not exist yet is followed
    // and checked too.
    if (::lstat(nativePath(target).constData(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
        std::error_code error;
        const auto real = std::filesystem::weakly_canonical(nativePath(target).toStdString(), error);
        const QString place = QFile::decodeName(QByteArray::fromStdString(real.string()));
        // In "/p", a link to "/p/sub/b" yields that path and one to "/q/b" is refused, as is one
        // to "/p" itself, which is no place for a file.
        if (error || place == realFolder || !isWithin(realFolder, place))
            return fail(leadsOut(target, own.value_or(folder)));
        return place;
    }
    // The target is no link, but a folder on the way may be: "/p/sub/a" is refused when "sub"
    // leads to "/q". A parent that does not exist yet has no real path to compare and passes.
    if (const QString realParent = QFileInfo(folder).canonicalFilePath();
        !realParent.isEmpty() && !isWithin(realFolder, realParent))
        return fail(liesBehindLink(target, own.value_or(folder)));
    return target;
}

} // namespace velisto
