#pragma once

#include "fassung/Fassung.h"
#include "platform/media/MediaInfo.h"

#include <QMap>

namespace velisto {

/// Camera runs laid on the film's time line: in order, without overlaps, inside their movies and inside the film.
struct HeadTrack {
    QList<HeadRun> stretches;
    QMap<QString, MediaInfo> movies;

    /// `runs` come sorted by film time; one that begins before the last has ended loses its beginning. A movie without
    /// a picture is left out, and one that cannot be read is an error. Waits for the disk.
    static Result<HeadTrack> place(const QList<HeadRun>& runs, double filmDuration);

    /// The stretches that have a share in the span of film time.
    std::span<const HeadRun> within(double from, double to) const;
};

} // namespace velisto
