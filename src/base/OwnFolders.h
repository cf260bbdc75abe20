#pragma once

#include "base/Result.h"

#include <QStringList>

#include <optional>

namespace velisto {

/// The folders that the files of one project belong to and that the writers are given: the project's folder and its
/// recordings folder, wherever that lies. No file in them is written, replaced or copied aside through a link that
/// leads out of the deepest one that holds it, and once one of them is gone, `makeFolder` makes neither it nor
/// anything in it again. For a file outside them, and without any (`OwnFolders{}`, for what belongs to no project),
/// the file's own folder takes their place. A value, to be handed to writers on any thread.
///
/// The folders of other projects that the project reaches into, through its recordings folder or its script, are
/// not written at all: nothing in them is written or made, however the path leads there.
class OwnFolders {
public:
    OwnFolders() = default;
    explicit OwnFolders(const QStringList& folders, const QStringList& otherProjects = {});

    /// The deepest one that holds `path`, or is it.
    std::optional<QString> holding(const QString& path) const;

    /// The folder of another project in which `path` lies, with its links resolved.
    std::optional<QString> otherProjectHolding(const QString& path) const;

    const QStringList& folders() const { return m_folders; }

    bool operator==(const OwnFolders&) const = default;

private:
    QStringList m_folders;
    QStringList m_otherProjects; ///< With their links resolved.
};

/// Where a file that is written at `path` really lies: there, or where a link that stays inside its folder leads.
/// The folder is the own folder that holds it, else the one it is named in.
Result<QString> placeToWrite(const OwnFolders& own, const QString& path);

/// `realPath` is `realFolder` or lies in it; both have their links resolved.
bool isWithin(const QString& realFolder, const QString& realPath);

/// The refusal of a link at `path` that leads out of `folder`.
Error leadsOut(const QString& path, const QString& folder);

/// The refusal of `path`, which lies in the folder of another project.
Error belongsToOtherProject(const QString& path, const QString& project);

/// `path` with its links resolved, also where its last parts do not exist yet.
QString realPathOf(const QString& path);

} // namespace velisto
