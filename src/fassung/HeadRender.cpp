/*
 * Exports the head image by itself or over the film. `exportMovie` refuses a target among its
 * inputs, has `FassungRender::build` prepare the bare film, places the heads on that film's
 * duration and renders a `HeadComposition` in the form that the order asks for.
 */
#include "fassung/HeadRender.h"

#include "fassung/FassungRender.h"
#include "fassung/HeadComposition.h"
#include "platform/media/RenderMovie.h"

namespace velisto::HeadRender {

namespace {

/// Placed as the film composition places them. A movie without a picture is left out there too, but an order in which
/// no movie has one is a mistake.
Result<HeadTrack> trackOf(const QList<HeadRun>& heads, double filmDuration)
{
    auto track = HeadTrack::place(heads, filmDuration);
    // An order without any heads passes and gives an empty track.
    if (track && !track->movies.isEmpty()
        && std::ranges::none_of(track->movies, [](const MediaInfo& movie) { return movie.picture.has_value(); }))
        return fail(Failure::noCameraVideo());
    return track;
}

} // namespace

QList<HeadRun> headsOf(const CameraMovie& camera)
{
    QList<HeadRun> heads;
    for (const CameraRun& run : CameraSync::resolve(camera.take.runs))
        heads.append({camera.path, run});
    return heads;
}

Result<void> exportMovie(const Order& order, const QString& target, std::function<void(double)> progress,
                         const std::stop_token& stop)
{
    // The heads are kept out of these sources, because `build` would lay them over the film in its
    // own form.
    const FassungRender::Sources sources{
        .film = order.film, .filmVolume = order.filmSound ? 1.0F : 0.0F, .length = order.length};
    QStringList inputs{order.film};
    for (const HeadRun& head : order.heads)
        inputs.append(head.movie);
    const auto film = refuseInputAsTarget(inputs, target).and_then([&] { return FassungRender::build(sources); });
    if (!film)
        return fail(film.error());
    // The duration comes from `build`, which has already chosen between the film's and the ordered
    // length.
    const auto track = trackOf(order.heads, film->duration);
    if (!track)
        return fail(track.error());

    using enum HeadComposition::Form;
    const HeadComposition composition(film->composition, *track, order.layout, order.alone ? alone : withCameraSound);
    // The head alone needs an alpha channel, which ProRes 4444 carries, so its container is
    // QuickTime whatever the target's ending. Otherwise the ending decides.
    return renderMovie(composition,
                       {.target = target,
                        .own = order.own,
                        .container = order.alone ? MovieWriter::Container::mov : containerFor(target),
                        .codec = order.alone ? MovieWriter::Codec::proRes4444 : MovieWriter::Codec::h264,
                        .progress = std::move(progress)},
                       stop);
}

} // namespace velisto::HeadRender
