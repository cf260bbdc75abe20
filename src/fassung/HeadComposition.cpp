/*
 * Lays the head image over a film's pictures and, if asked, the camera's sound over its sound. The
 * constructor settles the format once, and `openPictures` and `openSound` then make readers that
 * share the composition's track and layout by reference, so the composition must outlive them.
 * `Pictures` turns a time into a frame of the fixed rate, finds the stretch shown then, fetches
 * the camera picture and draws it on the film, on black or on a clear ground. `Sound` adds to each
 * block the parts of the camera movies that fall into it.
 */
#include "fassung/HeadComposition.h"

#include "base/Numbers.h"
#include "fassung/HeadCompositor.h"
#include "platform/media/AudioReader.h"
#include "platform/media/ClearGround.h"
#include "platform/media/VideoReader.h"

#include <algorithm>

namespace velisto {

namespace {

constexpr PictureFormat fallbackFormat{{1920, 1080}, 30};
/// Keeps a frame's own start, which has been rounded, from counting as the frame before.
constexpr double roundingSlack = 1e-6;

Error cannotCompose()
{
    return {"Bild ließ sich nicht zusammensetzen."};
}

/// Holds only the movie that was asked for last, so that memory does not grow with their number.
template <typename Reader>
class OpenMovie {
public:
    Result<Reader*> reader(const QString& path)
    {
        // The path changes only after a successful open, so a failure leaves the previous reader
        // and its path matched. The returned pointer lasts until another path is opened.
        if (path != m_path) {
            auto opened = Reader::open(path);
            if (!opened)
                return fail(opened.error());
            m_reader = std::move(*opened);
            m_path = path;
        }
        return m_reader.get();
    }

private:
    QString m_path;
    std::unique_ptr<Reader> m_reader;
};

} // namespace

class HeadComposition::Pictures : public PictureReader {
public:
    Pictures(const HeadComposition& composition, std::unique_ptr<PictureReader> film)
        : m_composition(composition)
        , m_film(std::move(film))
    {}

    Result<Picture> pictureAt(double time, const std::stop_token& stop) override
    {
        // At 30 frames a second, frame 1 may be asked for as 0.0333333, which times 30 is
        // 0.999999. The slack lifts that to 1.000029, and the result is frame 1 instead of 0.
        const double index = std::floor((std::max(time, 0.0) + roundingSlack) * m_format.frameRate);
        const double from = index / m_format.frameRate;
        const double until = (index + 1) / m_format.frameRate;

        const Result<QImage> head = headDuring(from, until, stop);
        if (!head)
            return fail(head.error());
        const Result<VideoFrame> frame = m_composition.m_form == Form::alone
                                             ? m_clearGround.with(*head, m_compositor.box().topLeft())
                                             : onFilm(*head, from, stop);
        if (!frame || frame->isNull())
            return fail(frame ? cannotCompose() : frame.error());
        // The limits are those of this composition's frame, not of the film picture beneath, whose
        // own rate may differ.
        return Picture{*frame, from, until};
    }

private:
    /// Null where there is none. A stretch that begins during the frame counts, so that the head does not blink in the
    /// gap of one tick that a pause leaves between two runs.
    Result<QImage> headDuring(double from, double until, const std::stop_token& stop)
    {
        // The span is drawn in at both ends, so a stretch that merely touches the frame's edge
        // through rounding does not count.
        const auto stretches = m_composition.m_track.within(from + roundingSlack, until - roundingSlack);
        if (stretches.empty())
            return QImage();
        // If two stretches share the frame, the earlier one shows.
        const HeadRun& stretch = stretches.front();
        return m_camera.reader(stretch.movie)
            .and_then(
                [&](VideoReader* camera) { return camera->pictureAt(stretch.run.clipped(from, until).camera, stop); })
            .and_then([&](const Picture& picture) -> Result<QImage> {
                const QImage filled = picture.frame.toImage(m_compositor.fillSize(picture.frame.size()));
                if (filled.isNull())
                    return fail(cannotCompose());
                return m_compositor.head(filled);
            });
    }

    Result<VideoFrame> onFilm(const QImage& head, double time, const std::stop_token& stop)
    {
        // The film is asked for the start of the frame, so any time within one frame gives the
        // same picture.
        const Result<Picture> film = m_film ? m_film->pictureAt(time, stop) : Picture{VideoFrame::black(m_format.size)};
        return film.map([&](const Picture& picture) {
            VideoFrame canvas = picture.frame.toCanvas(m_format.size);
            canvas.draw(head, m_compositor.box().topLeft());
            return canvas;
        });
    }

    const HeadComposition& m_composition;
    // The constructor of the composition always sets a picture format. This member must stay above
    // the compositor and the clear ground, which are built from its size.
    const PictureFormat m_format = *m_composition.m_info.picture;
    const std::unique_ptr<PictureReader> m_film; ///< Null if no film picture is shown.
    OpenMovie<VideoReader> m_camera;
    HeadCompositor m_compositor{m_composition.m_layout, m_format.size};
    ClearGround m_clearGround{m_format.size};
};

class HeadComposition::Sound : public SoundReader {
public:
    Sound(const HeadTrack& track, std::unique_ptr<SoundReader> film)
        : m_track(track)
        , m_film(std::move(film))
    {}

    Result<void> read(qint64 position, std::span<float> samples) override
    {
        // Without a film reader the block must start silent, because the camera's sound is added
        // to what is there.
        std::ranges::fill(samples, 0);
        Result<void> outcome = m_film ? m_film->read(position, samples) : Result<void>();
        const qint64 end = position + playbackFormat.framesIn(samples);
        for (const HeadRun& stretch :
             m_track.within(playbackFormat.secondsOf(position), playbackFormat.secondsOf(end))) {
            // After the first error the remaining stretches are passed over, and that error is
            // returned.
            if (outcome && m_track.movies[stretch.movie].hasSound)
                outcome = add(stretch, position, samples);
        }
        return outcome;
    }

private:
    Result<void> add(const HeadRun& stretch, qint64 position, std::span<float> samples)
    {
        // Turns a film time into a frame within this block, held to its limits. For a block of
        // 1024 frames at position 4800, a stretch from frame 5000 to 5500 gives 200 and 700, so
        // 500 frames are read.
        const auto frameAt = [&](double filmTime) {
            return std::clamp<qint64>(playbackFormat.framesFor(filmTime) - position, 0,
                                      playbackFormat.framesIn(samples));
        };
        const qint64 first = frameAt(stretch.run.film);
        // The distance from film to camera is rounded once for the whole stretch, not per block,
        // so successive blocks read on without a gap or a repeated frame. If film frame 5000 is
        // camera frame 1000, it is -4000, and the block above reads from 4800 + 200 - 4000 = 1000.
        const qint64 cameraAhead = playbackFormat.framesFor(stretch.run.camera - stretch.run.film);
        std::vector<float> voice(playbackFormat.samplesFor(frameAt(stretch.run.filmEnd()) - first));
        return m_camera.reader(stretch.movie)
            .and_then([&](AudioReader* camera) { return camera->read(position + first + cameraAhead, voice); })
            .map([&] {
                const std::span mix = samples.subspan(playbackFormat.samplesFor(first));
                std::ranges::transform(voice, mix, mix.begin(), std::plus());
            });
    }

    const HeadTrack& m_track;
    const std::unique_ptr<SoundReader> m_film; ///< Null if the film is silent.
    OpenMovie<AudioReader> m_camera;
};

HeadComposition::HeadComposition(std::shared_ptr<const Composition> film, HeadTrack track, const HeadLayout& layout,
                                 Form form)
    : m_film(std::move(film))
    , m_track(std::move(track))
    , m_layout(layout)
    , m_form(form)
    , m_info(m_film->info())
{
    // A rate of 29.97 becomes 30, and one that would round to 0 becomes 1, as `Pictures` divides
    // by it.
    const PictureFormat format = m_info.picture.value_or(fallbackFormat);
    m_info.picture = {format.evenSize(), std::max(std::round(format.frameRate), 1.0)};
    if (form == Form::alone)
        m_info.hasSound = false;
    else if (form == Form::withCameraSound)
        m_info.hasSound |= std::ranges::any_of(m_track.movies, &MediaInfo::hasSound);
}

Result<std::unique_ptr<PictureReader>> HeadComposition::openPictures() const
{
    // A null reader is a success here, not an error: `Pictures` takes it to mean that there is no
    // film picture to draw on.
    auto film = m_form != Form::alone && m_film->info().picture ? m_film->openPictures() : nullptr;
    if (!film)
        return film;
    return std::make_unique<Pictures>(*this, std::move(*film));
}

Result<std::unique_ptr<SoundReader>> HeadComposition::openSound() const
{
    // Null for a silent film. `Sound` accepts that and starts from silence.
    auto film = m_film->info().hasSound ? m_film->openSound() : nullptr;
    if (!film || m_form != Form::withCameraSound)
        return film;
    return std::make_unique<Sound>(m_track, std::move(*film));
}

} // namespace velisto
