#include "fassung/HeadRender.h"

#include "fassung/FassungRender.h"
#include "fassung/HeadComposition.h"
#include "platform/media/RenderMovie.h"

namespace velisto::HeadRender {

namespace {

Result<HeadTrack> trackOf(const CameraMovie& camera, double filmDuration)
{
    QList<HeadRun> runs;
    for (const CameraRun& run : CameraSync::resolve(camera.take.runs))
        runs.append({camera.path, run});
    auto track = HeadTrack::place(runs, filmDuration);
    if (track && !std::ranges::all_of(track->movies, [](const MediaInfo& movie) { return movie.picture.has_value(); }))
        return fail(Failure::noCameraVideo());
    return track;
}

} // namespace

Result<void> exportMovie(const Order& order, const QString& target, std::function<void(double)> progress,
                         const std::stop_token& stop)
{
    const FassungRender::Sources sources{
        .film = order.film, .filmVolume = order.filmSound ? 1.0F : 0.0F, .length = order.length};
    const auto film = refuseInputAsTarget({order.film, order.camera.path}, target).and_then([&] {
        return FassungRender::build(sources);
    });
    if (!film)
        return fail(film.error());
    const auto track = trackOf(order.camera, film->duration);
    if (!track)
        return fail(track.error());

    using enum HeadComposition::Form;
    const HeadComposition composition(film->composition, *track, order.layout, order.alone ? alone : withCameraSound);
    return renderMovie(composition,
                       {.target = target,
                        .container = order.alone ? MovieWriter::Container::mov : containerFor(target),
                        .codec = order.alone ? MovieWriter::Codec::proRes4444 : MovieWriter::Codec::h264,
                        .progress = std::move(progress)},
                       stop);
}

} // namespace velisto::HeadRender
