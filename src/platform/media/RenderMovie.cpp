/*
 * Renders a composition into a pending file that is committed only after everything has been
 * written. The pictures come from a feed that either copies the packets of an unchanged film or
 * encodes the frames of a reader. The feed is opened before the writer, because the writer is
 * created from the feed's description of its track. Pictures and sound then take turns until the
 * length is reached, and the movie is finished. Errors and cancelling travel back as a `Result`,
 * which skips the commit.
 */
#include "platform/media/RenderMovie.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "platform/media/Ffmpeg.h"
#include "platform/media/MediaFile.h"

namespace velisto {

namespace {

/// Picture and sound are written in turns of 0.1 s.
constexpr qint64 turnFrames = playbackFormat.rate / 10;

/// Where the pictures of a movie come from.
class PictureFeed {
public:
    virtual ~PictureFeed() = default;
    virtual MovieWriter::Pictures track() const = 0;
    /// Writes what is left of the pictures that begin before `time`.
    virtual Result<void> writeUpTo(double time, MovieWriter& writer, const std::stop_token& stop) = 0;
};

// Hands the film's packets on without decoding them, so the codec that was ordered plays no part
// here.
class CopyFeed : public PictureFeed {
public:
    /// Null if the film cannot be copied.
    static std::unique_ptr<PictureFeed> open(const QString& film, MovieWriter::Container container)
    {
        auto file = MediaFile::open(film);
        // The order matters: `picture()` is dereferenced only after `select` has succeeded. Null
        // does not fail the export, since `openFeed` then encodes instead.
        if (!file || !file->select(MediaFile::Track::picture) || !file->hasExactStamps()
            || !MovieWriter::canCopy(*file->picture(), container))
            return nullptr;
        return std::make_unique<CopyFeed>(std::move(*file));
    }

    explicit CopyFeed(MediaFile file)
        : m_file(std::move(file))
    {}

    MovieWriter::Pictures track() const override { return m_file.picture(); }

    Result<void> writeUpTo(double time, MovieWriter& writer, const std::stop_token&) override
    {
        const AVStream& stream = *m_file.picture();
        // Progress is measured by decoding stamps. The packet that reaches `time` is still
        // written, and the next turn goes on behind it: with stamps 0.04 s apart, a first turn up
        // to 0.1 writes 0, 0.04, 0.08 and 0.12.
        while (m_reached < time) {
            const auto packet = m_file.nextPacket();
            if (!packet)
                return fail(packet.error());
            // At the end of the film this becomes endless, so that later turns return without
            // reading again.
            m_reached = *packet ? m_file.timeOf((*packet)->dts, stream) : Picture::endless;
            if (!*packet)
                break;
            if (const auto copied = writer.copyPicture(**packet, m_file.stampOf(0, stream)); !copied)
                return copied;
        }
        return {};
    }

private:
    MediaFile m_file;
    double m_reached = 0;
};

class EncodeFeed : public PictureFeed {
public:
    static Result<std::unique_ptr<PictureFeed>> open(const Composition& composition, MovieWriter::Codec codec,
                                                     const std::stop_token& stop)
    {
        // The first picture is decoded before the writer exists, because the description of an
        // encoded track includes a frame. `writeUpTo` asks for that picture again, as `m_next`
        // begins at 0.
        return composition.openPictures().and_then([&](std::unique_ptr<PictureReader> reader) {
            return reader->pictureAt(0, stop).map([&](const Picture& first) -> std::unique_ptr<PictureFeed> {
                const MovieWriter::Encoded track{codec, *composition.info().picture, first.frame};
                return std::make_unique<EncodeFeed>(std::move(reader), track);
            });
        });
    }

    EncodeFeed(std::unique_ptr<PictureReader> reader, MovieWriter::Encoded track)
        : m_reader(std::move(reader))
        , m_track(std::move(track))
    {}

    MovieWriter::Pictures track() const override { return m_track; }

    Result<void> writeUpTo(double time, MovieWriter& writer, const std::stop_token& stop) override
    {
        // A duration that was rounded up must not add a picture.
        constexpr double rounding = 0.001;
        // If a film of 1 s states a duration of 1.0004, `m_next` is 1 after its last picture. That
        // is not below 0.9994, so the loop ends.
        while (m_next < time - rounding) {
            const auto written = m_reader->pictureAt(m_next, stop).and_then([&](const Picture& picture) {
                // The writer gets the beginning of this picture while `m_next` moves to its end,
                // where the next one is fetched. A picture that lasts for several turns is
                // therefore written once.
                return writer.writePicture(picture.frame, std::exchange(m_next, picture.until));
            });
            if (!written)
                return written;
        }
        return {};
    }

private:
    const std::unique_ptr<PictureReader> m_reader;
    const MovieWriter::Encoded m_track;
    double m_next = 0;
};

Result<std::unique_ptr<PictureFeed>> openFeed(const Composition& composition, const MovieOrder& order,
                                              const std::stop_token& stop)
{
    if (!composition.info().picture)
        return fail(MediaError::noPicture());
    if (const QString film = composition.unchangedFilm(); !film.isEmpty()) {
        if (auto copy = CopyFeed::open(film, order.container))
            return copy;
    }
    return EncodeFeed::open(composition, order.codec, stop);
}

Result<void> writeTracks(PictureFeed& pictures, SoundReader* sound, double duration, MovieWriter& writer,
                         const MovieOrder& order, const std::stop_token& stop)
{
    const qint64 length = playbackFormat.framesFor(duration);
    std::vector<float> samples;
    // Turns are counted in whole sound frames, so no rounding error adds up. The last one may be
    // shorter: with a length of 10,000 frames and turns of 4,800, it runs from 9,600 to 10,000.
    for (qint64 position = 0; position < length; position += turnFrames) {
        if (stop.stop_requested())
            return fail(Error::cancelled());
        // This tells the start of the turn and so stays below 1; `renderMovie` reports 1 after the
        // commit. The loop runs only for a length above 0, so the duration is not 0 here.
        if (order.progress)
            order.progress(playbackFormat.secondsOf(position) / duration);
        const qint64 end = std::min(position + turnFrames, length);
        Result<void> state = pictures.writeUpTo(playbackFormat.secondsOf(end), writer, stop);
        if (state && sound) {
            samples.resize(playbackFormat.samplesFor(end - position));
            state = sound->read(position, samples).and_then([&] { return writer.writeSound(samples); });
        }
        if (!state)
            return state;
    }
    return writer.finish();
}

Result<void> writeMovie(const Composition& composition, const QString& path, const MovieOrder& order,
                        const std::stop_token& stop)
{
    const MediaInfo info = composition.info();
    const auto pictures = openFeed(composition, order, stop);
    if (!pictures)
        return fail(pictures.error());
    // Without sound this is a success that holds a null reader, not an error. `writeTracks` takes
    // the null as a sign to write pictures only.
    const auto sound = info.hasSound ? composition.openSound() : nullptr;
    if (!sound)
        return fail(sound.error());

    auto writer = MovieWriter::create(path, {.container = order.container,
                                             .pictures = (*pictures)->track(),
                                             .sound = info.hasSound ? std::optional(playbackFormat) : std::nullopt});
    if (!writer)
        return fail("Export ließ sich nicht anlegen.");
    return writeTracks(**pictures, sound->get(), info.duration, *writer, order, stop);
}

} // namespace

MovieWriter::Container containerFor(const QString& path)
{
    return extensionOf(path) == "mov" ? MovieWriter::Container::mov : MovieWriter::Container::mp4;
}

Result<void> renderMovie(const Composition& composition, const MovieOrder& order, const std::stop_token& stop)
{
    // With no sound frame to count, `writeTracks` would not take a single turn and would finish a
    // movie without pictures.
    if (playbackFormat.framesFor(composition.info().duration) <= 0)
        return fail("Der Film hat keine Länge.");
    auto file = PendingFile::create(order.own, order.target);
    if (!file)
        return fail(file.error());
    // The writer is local to `writeMovie`, so it is already destroyed when `commit` runs.
    const auto written = writeMovie(composition, file->path(), order, stop).and_then([&] { return file->commit(); });
    if (written && order.progress)
        order.progress(1);
    return written;
}

Result<void> refuseInputAsTarget(const QStringList& inputs, const QString& target)
{
    if (std::ranges::any_of(inputs, [&](const QString& input) { return isSameFile(input, target); }))
        return fail("„" + fileNameOf(target) + "“ wird für den Export gebraucht. Wähle einen anderen Namen.");
    return {};
}

} // namespace velisto
