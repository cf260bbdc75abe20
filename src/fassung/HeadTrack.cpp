/*
 * Fits camera runs into the film one after another, with a cursor at the end of the last stretch
 * kept, and finds those that touch a given span.
 */
#include "fassung/HeadTrack.h"

#include "base/FileError.h"

#include <algorithm>

namespace velisto {

namespace {

constexpr double shortestStretch = 0.04;

} // namespace

Result<HeadTrack> HeadTrack::place(const QList<HeadRun>& runs, double filmDuration)
{
    HeadTrack track;
    double cursor = 0;
    for (const auto& [movie, run] : runs) {
        if (!track.movies.contains(movie)) {
            const Result<MediaInfo> info = MediaInfo::read(movie);
            if (!info)
                return fail(errorInFile(movie, info.error()));
            track.movies.insert(movie, *info);
        }
        const MediaInfo& info = track.movies[movie];
        // The film time at which the movie itself would begin: a run at film 10 and camera 2 gives
        // 8, so a movie of 5 seconds can serve up to 13.
        const double movieStart = run.film - run.camera;
        const CameraRun stretch =
            run.clipped(std::max(cursor, movieStart), std::min(filmDuration, movieStart + info.duration));
        // A run that is dropped leaves the cursor alone and takes no time from the next.
        if (info.picture && stretch.duration > shortestStretch) {
            track.stretches.append({movie, stretch});
            cursor = stretch.filmEnd();
        }
    }
    return track;
}

std::span<const HeadRun> HeadTrack::within(double from, double to) const
{
    const std::span all(stretches.constData(), stretches.size());
    // The binary search relies on the order that `place` guarantees. The span points into
    // `stretches`.
    const auto first =
        std::ranges::partition_point(all, [&](const HeadRun& head) { return head.run.filmEnd() <= from; });
    return {first, std::find_if(first, all.end(), [&](const HeadRun& head) { return head.run.film >= to; })};
}

} // namespace velisto
