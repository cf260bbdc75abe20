#pragma once

#include "base/Files.h"
#include "base/Result.h"
#include "core/PrompterMode.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace velisto {

/// What "velisto.json" holds. Paths inside the project folder are relative, so the folder can move as a whole.
struct ProjectFile {
    std::optional<QString> video;
    std::optional<QString> skript;
    std::optional<PrompterMode> modus;
    std::optional<bool> ohneVideo;
    std::optional<QString> aufnahmen;

    bool operator==(const ProjectFile&) const = default;

    QJsonObject toJson() const;
    static std::optional<ProjectFile> fromJson(const QJsonValue& value);

    /// How `file` is written in the project file of `folder`.
    static QString reference(const QString& file, const QString& folder);
};

/// A project's folder, and the rules for the files in it.
struct ProjectFolder {
    static constexpr auto projectFileName = "velisto.json";
    static constexpr auto defaultScriptName = "sprechertext.json";
    /// A folder whose name begins like this later takes the name of its film.
    static constexpr auto freshName = "Neues Film-Projekt";

    QString url;

    /// Nothing when the project file is missing or cannot be understood.
    std::optional<ProjectFile> read() const;

    /// The path that a reference stands for; empty without one.
    QString resolved(const std::optional<QString>& reference) const;

    /// The folder of another project, one with a project file of its own, in which `path` lies, or which it is.
    /// Links are resolved. What lies in this project's folder is its own.
    std::optional<QString> otherProjectHolding(const QString& path) const;

    /// The given script, else the one the file names, else the default one. It need not exist.
    QString script(const QString& given, const std::optional<ProjectFile>& file) const;
    /// The given video, else the one the file names; empty unless it exists.
    QString video(const QString& given, const std::optional<ProjectFile>& file) const;

    /// The one writer of the project file. Returns false when there was nothing new to write. A file that could not
    /// be understood is kept as a copy.
    Result<bool> save(const OwnFolders& own, const QString& video, const QString& script, PrompterMode mode,
                      bool withoutVideo, const QString& recordings) const;

    /// Where a fresh project folder moves to take the name of its film, if it is fresh and that name is free.
    static std::optional<QString> renamed(const QString& folder, const QString& video);

    /// The list of recent projects with `folder` in front.
    static QStringList noting(const QString& folder, QStringList recent);
};

} // namespace velisto
