/*
 * Turns samples of two clocks into stretches in which the camera movie and the film advance in
 * step, then into a film-ordered list without overlaps. `runs` keeps the order of recording, and
 * `resolve` depends on that order: each run it takes cuts away what earlier ones hold of the same
 * film time.
 */
#include "recording/CameraSync.h"

#include <algorithm>
#include <cmath>

namespace velisto {

namespace {

constexpr double toleratedDrift = 0.15;
constexpr double shortestRun = 0.2;
constexpr double shortestRemainder = 0.04;

// Compares with the run's start, not the previous sample, so slow drift adds up. For a run from
// camera 10, film 50, a sample at 12 and 52.1 is off by 0.1 and continues it; 12 and 52.2 ends it.
bool continues(const CameraRun& run, const CameraSync::Sample& sample)
{
    return std::abs((sample.film - run.film) - (sample.camera - run.camera)) <= toleratedDrift;
}

QList<CameraRun> without(const QList<CameraRun>& runs, const CameraRun& cover)
{
    QList<CameraRun> rest;
    for (const CameraRun& run : runs) {
        if (cover.film >= run.filmEnd() || run.film >= cover.filmEnd()) {
            rest.append(run);
            continue;
        }
        // A cover inside a run leaves two pieces: 4 to 6 cut from 0 to 10 leaves 0 to 4 and 6 to
        // 10.
        if (cover.film > run.film)
            rest.append(run.clipped(run.film, cover.film));
        if (run.filmEnd() > cover.filmEnd())
            rest.append(run.clipped(cover.filmEnd(), run.filmEnd()));
    }
    return rest;
}

} // namespace

CameraRun CameraRun::clipped(double from, double to) const
{
    // The camera start moves along with the film start, which keeps the offset.
    const double start = std::max(film, from);
    return {camera + (start - film), start, std::min(filmEnd(), to) - start};
}

QJsonObject CameraRun::toJson() const
{
    return {{"camera", camera}, {"film", film}, {"duration", duration}};
}

std::optional<CameraRun> CameraRun::fromJson(const QJsonValue& value)
{
    if (!value["camera"].isDouble() || !value["film"].isDouble() || !value["duration"].isDouble())
        return std::nullopt;
    return CameraRun{value["camera"].toDouble(), value["film"].toDouble(), value["duration"].toDouble()};
}

QList<CameraRun> CameraSync::runs(const QList<Sample>& samples)
{
    QList<CameraRun> found;
    bool lastIsOpen = false;
    for (const Sample& sample : samples) {
        const bool counts = sample.playing && sample.camera >= 0;
        // An open last run implies that `found` is not empty, so `last()` is valid here.
        if (counts && lastIsOpen && continues(found.last(), sample))
            found.last().duration = sample.camera - found.last().camera;
        else if (counts)
            found.append({sample.camera, sample.film, 0});
        lastIsOpen = counts;
    }
    found.removeIf([](const CameraRun& run) { return run.duration < shortestRun; });
    return found;
}

QList<CameraRun> CameraSync::resolve(const QList<CameraRun>& runs)
{
    QList<CameraRun> resolved;
    for (const CameraRun& run : runs) {
        resolved = without(resolved, run);
        resolved.append(run);
    }
    resolved.removeIf([](const CameraRun& run) { return run.duration < shortestRemainder; });
    std::ranges::stable_sort(resolved, {}, &CameraRun::film);
    return resolved;
}

} // namespace velisto
