#include "fassung/Fassung.h"

#include "base/Paths.h"

#include <QRegularExpression>

#include <algorithm>

namespace velisto::Fassung {

namespace {

// A take belongs to a movie if it began in the movie's lifetime, give or take these seconds.
constexpr qint64 earliestBefore = 3;
constexpr qint64 latestAfter = 1;

constexpr double shortestRun = 0.04;

/// A movie with what its name tells.
struct DatedMovie {
    const CameraMovie* movie = nullptr;
    qint64 begun = 0; ///< In seconds since the epoch.
    int number = 0;   ///< 2 for "… 2.mov", the second movie of that second.
};

QList<DatedMovie> dated(const QList<CameraMovie>& cameras)
{
    static const QRegularExpression numbered(R"( (\d+)$)");
    QList<DatedMovie> movies;
    for (const CameraMovie& movie : cameras) {
        if (const std::optional<QDateTime> begun = timeStampIn(movie.path))
            movies.append({&movie, begun->toSecsSinceEpoch(), numbered.match(stemOf(movie.path)).captured(1).toInt()});
    }
    return movies;
}

const CameraMovie* movieOf(const VoicePiece& piece, QList<DatedMovie> movies)
{
    const std::optional<QDateTime> stamp = timeStampIn(piece.file);
    if (!stamp)
        return nullptr;
    const qint64 spoken = stamp->toSecsSinceEpoch();
    movies.removeIf([spoken](const DatedMovie& each) {
        return spoken < each.begun - earliestBefore
               || spoken > each.movie->take.created.toSecsSinceEpoch() + latestAfter;
    });
    // A movie that was already running comes first: one begun later may be the next take's.
    const auto best = std::ranges::min_element(movies, {}, [spoken](const DatedMovie& each) {
        return std::tuple(each.begun > spoken, std::abs(each.begun - spoken), -each.number);
    });
    return best == movies.end() ? nullptr : best->movie;
}

} // namespace

QList<HeadRun> headRuns(const QList<VoicePiece>& pieces, const QList<CameraMovie>& cameras)
{
    const QList<DatedMovie> movies = dated(cameras);
    QList<HeadRun> heads;
    for (const VoicePiece& piece : pieces) {
        const CameraMovie* movie = movieOf(piece, movies);
        if (!movie)
            continue;
        for (const CameraRun& whole : CameraSync::resolve(movie->take.runs)) {
            if (const CameraRun run = whole.clipped(piece.from, piece.to); run.duration > shortestRun)
                heads.append({movie->path, run});
        }
    }
    std::ranges::stable_sort(heads, {}, [](const HeadRun& head) { return head.run.film; });
    return heads;
}

} // namespace velisto::Fassung
