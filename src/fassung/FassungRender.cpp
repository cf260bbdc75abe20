/*
 * Assembles a film, a voice, music and camera pictures into one composition and writes it to a
 * movie. `build` inspects the files first, collects those with sound as tracks of a mix and wraps
 * film and mix in a `MixedFilm`; `withHead` then lays a `HeadComposition` around that if camera
 * stretches remain. The sources that are named end up in `Built::inputs`, and `exportFilm` checks
 * the target against them before it renders.
 */
#include "fassung/FassungRender.h"

#include "base/FileError.h"
#include "base/Numbers.h"
#include "fassung/HeadComposition.h"
#include "platform/media/AudioReader.h"
#include "platform/media/RenderMovie.h"
#include "platform/media/VideoReader.h"

namespace velisto::FassungRender {

namespace {

/// Music that is no longer than this would only stutter.
constexpr double shortestMusic = 0.5;

/// The film's pictures, if it has any, over a mix of sounds.
class MixedFilm : public Composition {
public:
    MixedFilm(QString film, const MediaInfo& info, QList<MixTrack> tracks)
        : m_film(std::move(film))
        , m_info(info)
        , m_tracks(std::move(tracks))
    {}

    MediaInfo info() const override { return m_info; }
    // Needs a film with a picture. The path may be empty, so `HeadComposition` asks `info` before
    // it calls this.
    Result<std::unique_ptr<PictureReader>> openPictures() const override { return VideoReader::open(m_film); }
    Result<std::unique_ptr<SoundReader>> openSound() const override { return openMix(m_tracks); }
    QString unchangedFilm() const override { return m_film; }

private:
    const QString m_film;
    const MediaInfo m_info;
    const QList<MixTrack> m_tracks;
};

/// An absent file holds nothing.
Result<MediaInfo> inspect(const QString& path)
{
    return path.isEmpty() ? MediaInfo() : MediaInfo::read(path).map_error(std::bind_front(errorInFile, path));
}

Result<std::optional<MixTrack>> musicTrack(const Music& music)
{
    const auto info = inspect(music.file);
    if (!info)
        return fail(info.error());
    if (!info->hasSound || info->duration <= shortestMusic)
        return std::nullopt;
    return AudioReader::open(music.file)
        .and_then([&](const auto& reader) { return reader->findEnd(info->duration); })
        .map([&](qint64 end) -> std::optional<MixTrack> {
            // The end that the reader finds, not the stated duration, becomes the loop length.
            // Past this check it is longer than half a second, so `loopFrames` is never the zero
            // that the modulo in the mix could not take.
            if (playbackFormat.secondsOf(end) <= shortestMusic)
                return std::nullopt;
            return MixTrack{.file = music.file, .level = music.level, .ramps = music.ramps, .loopFrames = end};
        })
        .map_error(std::bind_front(errorInFile, music.file));
}

Result<Built> withHead(Built built, const Sources& sources)
{
    const auto track = HeadTrack::place(sources.heads, built.duration);
    if (!track)
        return fail(track.error());
    if (!track->stretches.isEmpty()) {
        // The new composition holds the old one as its film, so replacing the pointer loses
        // nothing.
        built.composition = std::make_shared<HeadComposition>(built.composition, *track, sources.layout);
        built.hasPicture = true;
    }
    // Movies that gave no stretch are listed too, because `place` keeps an entry for each one it
    // has read.
    built.inputs += track->movies.keys();
    return built;
}

} // namespace

Result<Built> build(const Sources& sources)
{
    const auto film = inspect(sources.film);
    if (!film)
        return fail(film.error());
    const auto voice = inspect(sources.voice);
    if (!voice)
        return fail(voice.error());
    const auto music = musicTrack(sources.music.value_or(Music()));
    if (!music)
        return fail(music.error());

    QList<MixTrack> tracks;
    // At volume 0 the film gets no track, so the mix does not open it.
    if (film->hasSound && sources.filmVolume > 0)
        tracks.append({.file = sources.film, .level = sources.filmVolume});
    if (voice->hasSound)
        tracks.append({.file = sources.voice});
    if (*music)
        tracks.append(**music);

    // Only the requested length is clamped. A length of 10 with a voice of 12.5 seconds gives
    // 12.5, while a film of 60 seconds stays at 60 however long the voice is.
    const double withoutFilm = std::max(clamped(sources.length, 0, MediaInfo::longestDuration), voice->duration);
    const MediaInfo info{.duration = sources.film.isEmpty() ? withoutFilm : film->duration,
                         .picture = film->picture,
                         .hasSound = !tracks.isEmpty()};
    // Music that was too short to become a track still counts as an input.
    QStringList inputs{sources.film, sources.voice, sources.music ? sources.music->file : QString()};
    inputs.removeAll(QString());
    return withHead({.composition = std::make_shared<MixedFilm>(sources.film, info, tracks),
                     .duration = info.duration,
                     .hasPicture = info.picture.has_value(),
                     .inputs = inputs},
                    sources);
}

Result<void> exportFilm(const Built& built, const OwnFolders& own, const QString& target,
                        std::function<void(double)> progress, const std::stop_token& stop)
{
    const MovieOrder order{
        .target = target, .own = own, .container = containerFor(target), .progress = std::move(progress)};
    return refuseInputAsTarget(built.inputs, target).and_then([&] {
        return renderMovie(*built.composition, order, stop);
    });
}

} // namespace velisto::FassungRender
