#pragma once

#include "base/Files.h"
#include "base/Result.h"
#include "recording/CameraSync.h"

#include <QDateTime>

namespace velisto {

struct CameraMovie;

/// The timing sidecar that lies beside every camera movie.
struct CameraTake {
    /// How the names of camera movies and their sidecars begin.
    static constexpr auto namePrefix = "Kamera ";

    QString video;         ///< The movie's file name, never a path.
    QList<CameraRun> runs; ///< In the order of recording, not resolved.
    QDateTime created;     ///< When the movie was finished; stored in whole seconds.

    bool operator==(const CameraTake&) const = default;

    QJsonObject toJson() const;
    static std::optional<CameraTake> fromJson(const QJsonValue& value);

    /// Writes the sidecar next to `movie`, under its name with the extension "json".
    Result<void> save(const OwnFolders& own, const QString& movie) const;

    /// The movies in `folder` that have a readable sidecar, in the order of the sidecars' names.
    static QList<CameraMovie> all(const QString& folder);

    /// Of those, the first that was finished last.
    static std::optional<CameraMovie> latest(const QString& folder);
};

struct CameraMovie {
    QString path;
    CameraTake take;

    bool operator==(const CameraMovie&) const = default;
};

} // namespace velisto
