#pragma once

#include <QJsonObject>
#include <QList>

#include <optional>

namespace velisto {

/// A stretch in which a camera movie and the film ran together: the film time `film + t` is shown by the movie at
/// `camera + t`, for `t` from 0 up to `duration`.
struct CameraRun {
    double camera = 0;
    double film = 0;
    double duration = 0;

    bool operator==(const CameraRun&) const = default;

    double filmEnd() const { return film + duration; }

    /// The part between two film times, in step as before. Its duration is negative if there is none.
    CameraRun clipped(double from, double to) const;

    QJsonObject toJson() const;
    static std::optional<CameraRun> fromJson(const QJsonValue& value);
};

/// Ties a camera movie, which runs without gaps, to the film, which pauses and jumps.
namespace CameraSync {

/// Both clocks at one tick.
struct Sample {
    double camera = 0;
    double film = 0;
    bool playing = false;

    bool operator==(const Sample&) const = default;
};

/// The runs of one movie in the order of recording. A pause or a jump ends a run, and so does drift.
QList<CameraRun> runs(const QList<Sample>& samples);

/// Sorted by film time and without overlaps: where a passage was spoken again, the later run wins.
QList<CameraRun> resolve(const QList<CameraRun>& runs);

} // namespace CameraSync

} // namespace velisto
