#pragma once

#include "base/Files.h"
#include "base/Result.h"
#include "fassung/Fassung.h"
#include "recording/HeadLayout.h"

#include <functional>
#include <stop_token>

/// The head image as a film that lines up with the narrated one, frame for frame.
namespace velisto::HeadRender {

struct Failure {
    static Error noCameraVideo() { return {"Die Kameradatei hat kein Bild."}; }
};

struct Order {
    QString film;
    bool filmSound = true;
    /// By film time, as the assembly hands them to the film composition, which places them by the same rule.
    QList<HeadRun> heads;
    HeadLayout layout;
    /// The head on a transparent ground as ProRes 4444, or else over the film and with the camera's sound.
    bool alone = true;
    double length = 0; ///< Counts only without a film.
    OwnFolders own;    ///< Of the project, for a target that lies in it.
};

/// The runs of one movie, a later recording in place of an earlier one.
QList<HeadRun> headsOf(const CameraMovie& camera);

/// For a worker. Refuses a target that it reads from, and after a failure the old target is untouched.
Result<void> exportMovie(const Order& order, const QString& target, std::function<void(double)> progress,
                         const std::stop_token& stop);

} // namespace velisto::HeadRender
