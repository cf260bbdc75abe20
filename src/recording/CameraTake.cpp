/*
 * Keeps the timing of a camera movie as JSON beside it and finds such pairs again. `all` reads the
 * sidecars of a folder through `fromJson` and keeps those whose movie exists; `latest` chooses
 * from that list.
 */
#include "recording/CameraTake.h"

#include "base/Json.h"
#include "base/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace velisto {

namespace {

/// Only with whole seconds and a time zone.
QDateTime dateFromJson(const QJsonValue& value)
{
    const QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODate);
    // A text without a zone parses as local time and is refused, as is a fraction of a second;
    // `toJson` writes UTC in whole seconds.
    const bool isExact = date.timeSpec() != Qt::LocalTime && !value.toString().contains('.');
    return isExact ? date : QDateTime();
}

} // namespace

QJsonObject CameraTake::toJson() const
{
    return {{"video", video}, {"runs", listToJson(runs)}, {"created", created.toUTC().toString(Qt::ISODate)}};
}

std::optional<CameraTake> CameraTake::fromJson(const QJsonValue& value)
{
    const QString video = value["video"].toString();
    const auto runs = listFromJson<CameraRun>(value["runs"]);
    const QDateTime created = dateFromJson(value["created"]);
    if (!isPlainFileName(video) || !runs || !created.isValid())
        return std::nullopt;
    return CameraTake{video, *runs, created};
}

Result<void> CameraTake::save(const OwnFolders& own, const QString& movie) const
{
    return writeJson(own, folderOf(movie) + '/' + stemOf(movie) + ".json", toJson());
}

QList<CameraMovie> CameraTake::all(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QDir directory(folder);
    const QStringList pattern{QString(namePrefix) + "*.json"};
    QList<CameraMovie> movies;
    for (const QString& sidecar : directory.entryList(pattern, QDir::Files | QDir::CaseSensitive, QDir::Name)) {
        // An unreadable sidecar becomes a null value, which `fromJson` refuses, so it is skipped
        // without ending the listing.
        const auto take = fromJson(readJson(directory.filePath(sidecar)).value_or(QJsonValue()));
        if (take && QFileInfo(directory.filePath(take->video)).isFile())
            movies.append({directory.filePath(take->video), *take});
    }
    return movies;
}

std::optional<CameraMovie> CameraTake::latest(const QString& folder)
{
    const QList<CameraMovie> movies = all(folder);
    if (movies.isEmpty())
        return std::nullopt;
    // Needs the check for an empty list above, since the result is dereferenced. Among equal times
    // the first sidecar name wins.
    return *std::ranges::max_element(movies, {}, [](const CameraMovie& movie) { return movie.take.created; });
}

} // namespace velisto
