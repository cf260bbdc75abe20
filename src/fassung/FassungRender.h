#pragma once

#include "base/Files.h"
#include "fassung/Fassung.h"
#include "fassung/Mix.h"
#include "recording/HeadLayout.h"

#include <QStringList>

#include <functional>

/// The assembled version as one composition, which the listening stage plays and the export writes. Both functions
/// wait for the disk, so they belong on a worker.
namespace velisto::FassungRender {

struct Music {
    QString file;
    float level = 0;
    QList<MusicBed::Ramp> ramps;
};

struct Sources {
    QString film;
    float filmVolume = 1; ///< 0 leaves the film's sound out.
    QString voice;
    std::optional<Music> music;
    double length = 0;    ///< Counts only without a film, and a longer voice extends it.
    QList<HeadRun> heads; ///< Sorted by film time.
    HeadLayout layout;
};

struct Built {
    std::shared_ptr<const Composition> composition;
    double duration = 0;
    bool hasPicture = false;
    QStringList inputs; ///< The files that it reads whenever it is played or exported.
};

/// A file that cannot be read is an error that names it; one that merely lacks its track is left out.
Result<Built> build(const Sources& sources);

/// Writes MPEG-4, or QuickTime for a target that ends in "mov". Refuses a target among the inputs, and after a failure
/// the old target is untouched. `progress` hears the share that is done.
Result<void> exportFilm(const Built& built, const OwnFolders& own, const QString& target,
                        std::function<void(double)> progress, const std::stop_token& stop);

} // namespace velisto::FassungRender
