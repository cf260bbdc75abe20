/*
 * Reads and writes the JSON file that makes a folder a project, and settles which script and video
 * the project uses. `read` yields the stored fields or nothing, and `script` and `video` weigh
 * them against a path that was given. `save` builds the fields anew and writes only if they differ
 * from the stored ones. Files inside the project are stored relative to it, so the folder can be
 * moved as a whole.
 */
#include "core/ProjectFile.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Paths.h"
#include "base/Text.h"

#include <QFileInfo>

namespace velisto {

namespace {

constexpr qsizetype mostRecentProjects = 8;

std::optional<QString> textIn(const QJsonValue& value)
{
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

} // namespace

QJsonObject ProjectFile::toJson() const
{
    // A field without a value gets no key, and `fromJson` reads a missing key as no value, so both
    // directions agree.
    QJsonObject json;
    if (video)
        json["video"] = *video;
    if (skript)
        json["skript"] = *skript;
    if (modus)
        json["modus"] = rawValue(*modus);
    if (ohneVideo)
        json["ohneVideo"] = *ohneVideo;
    if (aufnahmen)
        json["aufnahmen"] = *aufnahmen;
    return json;
}

std::optional<ProjectFile> ProjectFile::fromJson(const QJsonValue& value)
{
    const ProjectFile file{
        .video = textIn(value["video"]),
        .skript = textIn(value["skript"]),
        .modus = fromRawValue<PrompterMode>(value["modus"].toString()),
        .ohneVideo = value["ohneVideo"].isBool() ? std::optional(value["ohneVideo"].toBool()) : std::nullopt,
        .aufnahmen = textIn(value["aufnahmen"]),
    };
    // A key that is there but cannot be read, such as an unknown "modus", makes the whole file
    // count as not understood. Taken as missing, its value would be lost at the next `save`.
    const auto understood = [&](const char* key, const auto& field) { return field || isAbsent(value[key]); };
    // Something that is no object has no keys at all and would pass as an empty project without
    // the first check.
    if (value.isObject() && understood("video", file.video) && understood("skript", file.skript)
        && understood("modus", file.modus) && understood("ohneVideo", file.ohneVideo)
        && understood("aufnahmen", file.aufnahmen))
        return file;
    return std::nullopt;
}

QString ProjectFile::reference(const QString& file, const QString& folder)
{
    // In "/p", the file "/p/v/a.mp4" is stored as "v/a.mp4", while "/q/a.mp4" stays absolute.
    // `resolved` tells the two apart by the leading slash.
    return relativePathInside(folder, file).value_or(standardized(file));
}

std::optional<ProjectFile> ProjectFolder::read() const
{
    // A file that cannot be read becomes a null value, which `fromJson` turns down.
    return ProjectFile::fromJson(readJson(url + '/' + projectFileName).value_or(QJsonValue()));
}

QString ProjectFolder::resolved(const std::optional<QString>& reference) const
{
    if (!reference)
        return {};
    return reference->startsWith('/') ? *reference : url + '/' + *reference;
}

std::optional<QString> ProjectFolder::otherProjectHolding(const QString& path) const
{
    if (path.isEmpty())
        return std::nullopt;
    const QString real = realPathOf(path);
    // Whatever lies in this project is its own, even if a nested folder holds a project file.
    if (isWithin(realPathOf(url), real))
        return std::nullopt;
    // Climbs from the path itself, so the innermost project is found. It stops before the root,
    // whose parent is the root again.
    for (QString folder = real; folder.size() > 1; folder = folderOf(folder)) {
        if (QFileInfo(folder + '/' + projectFileName).isFile())
            return folder;
    }
    return std::nullopt;
}

QString ProjectFolder::script(const QString& given, const std::optional<ProjectFile>& file) const
{
    if (!given.isEmpty())
        return given;
    // The given path goes first, then the stored one, then the default name. Unlike in `video`,
    // the file need not exist.
    return resolved(file && file->skript ? file->skript : defaultScriptName);
}

QString ProjectFolder::video(const QString& given, const std::optional<ProjectFile>& file) const
{
    // A given video that does not exist gives the empty text; the stored one does not step in for
    // it.
    const QString candidate = given.isEmpty() && file ? resolved(file->video) : given;
    return QFileInfo::exists(candidate) ? candidate : QString();
}

Result<bool> ProjectFolder::save(const OwnFolders& own, const QString& video, const QString& script, PrompterMode mode,
                                 bool withoutVideo, const QString& recordings) const
{
    const QString path = url + '/' + projectFileName;
    const bool exists = QFileInfo::exists(path);
    // A folder gets no project file while everything but the script stands at its default; a
    // script alone does not count.
    if (!exists && video.isEmpty() && mode == PrompterMode::lesen && !withoutVideo && recordings.isEmpty())
        return false;

    const auto referenceTo = [this](const QString& file) {
        return file.isEmpty() ? std::nullopt : std::optional(ProjectFile::reference(file, url));
    };
    // `ohneVideo` is stored only as true and only without a video; otherwise its key is left out.
    const ProjectFile file{.video = referenceTo(video),
                           .skript = referenceTo(script),
                           .modus = mode,
                           .ohneVideo = withoutVideo && video.isEmpty() ? std::optional(true) : std::nullopt,
                           .aufnahmen = referenceTo(recordings)};
    const std::optional<ProjectFile> stored = read();
    // False means that nothing had to be written. A stored file that was not understood equals no
    // new one and goes on to the next step.
    if (stored == file)
        return false;
    // `keepAside` comes before the writing, while the old file still stands under its name. If it
    // fails, that file is not replaced.
    if (const auto kept = keepAside(own, path, [&] { return stored ? Aside::none : Aside::unreadable; }); !kept)
        return fail(kept.error());
    return writeJson(own, path, file.toJson()).map([] { return true; });
}

std::optional<QString> ProjectFolder::renamed(const QString& folder, const QString& video)
{
    const QString name = trimmedBlanks(stemOf(video));
    // Only a folder whose name still begins with `freshName` gets a new one. The video's name may
    // be empty once trimmed, so it is checked before it is joined to a path.
    if (!fileNameOf(folder).startsWith(freshName) || !isPlainFileName(name))
        return std::nullopt;
    const QString target = folderOf(folder) + '/' + name;
    // Nothing is renamed here; the caller gets the new path, or nothing if it is taken.
    return QFileInfo::exists(target) ? std::nullopt : std::optional(target);
}

QStringList ProjectFolder::noting(const QString& folder, QStringList recent)
{
    const QString path = standardized(folder);
    // Removing the path first moves a known project to the front without a duplicate. With eight
    // others in the list, the last one drops out.
    recent.removeAll(path);
    recent.prepend(path);
    return recent.mid(0, mostRecentProjects);
}

} // namespace velisto
