/*
 * Checks that the camera's picture of the speaker appears at the right film time and place, in a
 * FassungRender composition, in its export and in the overlay of HeadRender::exportMovie.
 * Performance drives the real CameraRecorder with a simulated clock and notes which camera frame
 * belongs to which film frame; the take it recorded passes through headsOf into the renderers.
 * Movies carry frame numbers, a flat colour and a tone, so film and camera can be told apart in
 * picture and sound. The last test covers HeadTrack::place, which trims the runs.
 */
#include "fassung/HeadRender.h"

#include "fassung/FassungRender.h"
#include "fassung/HeadTrack.h"
#include "platform/media/VideoReader.h"
#include "recording/CameraRecorder.h"
#include "support/ScriptedCamera.h"
#include "support/Support.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

using HeadRender::headsOf;

// Has to match the rate of the generated movies, since frame numbers are converted to times with
// it.
constexpr double frameRate = 30;
constexpr QSize filmSize(640, 360);
// Far enough from the camera's colour for the distance limits of 12 and 40 below to separate the
// two.
constexpr QRgb filmColour = qRgb(200, 60, 40);
constexpr QRgb cameraColour = qRgb(40, 180, 90);
// Differs from the film's 440 Hz, so that the two sounds can be measured apart within one mix.
constexpr double cameraHertz = 1000;

/// Shows the whole of a camera picture of three by four, beside the places where the film's number and colour are read.
const HeadLayout layout{HeadShape::hochformat, HeadCorner::untenRechts, 0.6};

// 240 by 320 is three by four, the same shape as the upright layout, so nothing is cropped from
// the numbered picture.
QString writeCameraMovie(const QString& path, double seconds)
{
    return media::writeFilm(path,
                            {.seconds = seconds, .size = {240, 320}, .colour = cameraColour, .hertz = cameraHertz});
}

/// A take as the camera recorder sees it, tick by tick.
class Performance {
public:
    explicit Performance(const TestFolder& folder)
        : m_folder(folder.path())
        , m_store(folder / "settings")
    {
        // The movie starts at host time zero, which makes m_now both the clock and the position in
        // the camera movie.
        m_recorder.startRecording(OwnFolders{}, m_folder);
        emit m_camera.opened();
        emit m_camera.movieStarted(HostTime());
    }

    void pause(double seconds) { tick(seconds, false, false); }

    /// As with the real player, the film stands for a moment until its sound flows.
    void play(double seconds)
    {
        // The player already reports playing while the film time stands still. A recorder that
        // trusted the flag alone would place the head 0.13 s wrong.
        tick(0.13, true, false);
        tick(seconds, true, true);
    }

    // Takes effect with the next tick. Frames played again then overwrite their entries in truth,
    // because the later recording counts.
    void jumpTo(double filmTime) { m_film = filmTime; }

    CameraMovie finish()
    {
        // The recording has to be finished before its take can be read back. Then a generated
        // movie of the same length, m_now, is put at the path that the take names, as the scripted
        // camera delivers no numbered pictures.
        m_recorder.finishRecording();
        CameraMovie movie = CameraTake::latest(m_folder).value();
        writeCameraMovie(movie.path, m_now);
        return movie;
    }

    /// For each frame of the film, the camera's frame when it last went by.
    std::map<int, double> truth;

private:
    void tick(double seconds, bool playing, bool moving)
    {
        // Shorter than a film frame of 33 ms, so a tick passes at most one frame boundary and none
        // goes unnoticed.
        constexpr double interval = 0.016;
        for (double passed = 0; passed < seconds; passed += interval) {
            m_now += interval;
            if (moving) {
                // The next frame boundary at or after the film time; the comparison below tells
                // whether this tick crosses it. Both clocks advance alike, so their distance gives
                // the camera frame: if the camera is 0.5 s ahead, film frame 30 belongs to camera
                // frame 30 + 15 = 45.
                const double frame = std::ceil(m_film * frameRate);
                m_film += interval;
                if (frame < m_film * frameRate)
                    truth[static_cast<int>(frame)] = frame + (m_now - m_film) * frameRate;
            }
            // Pauses are reported too, with an unchanged film time, so that the recorder can end
            // its run.
            m_recorder.update(m_film, playing, HostTime(Seconds(m_now)));
        }
    }

    const QString m_folder;
    SettingsStore m_store;
    ScriptedCamera m_camera;
    // Holds on to the store and the camera, so it must be declared after them: members are built
    // in this order and destroyed in reverse.
    CameraRecorder m_recorder{m_store, m_camera};
    double m_now = 0;
    double m_film = 0;
};

QImage imageAt(PictureReader& reader, double time)
{
    return reader.pictureAt(time, {}).value().frame.toImage();
}

// Uses the shared layout, so it suits pictures that were composed with that one alone.
QImage headOf(const QImage& picture)
{
    return picture.copy(layout.rect(picture.size()).toRect());
}

bool showsHead(const QImage& picture)
{
    return media::distance(media::colourOf(headOf(picture)), cameraColour) < 12;
}

/// The box around all pixels of the camera's colour, which fills the lower half of the head image.
QRect cameraColouredArea(const QImage& picture)
{
    // Starts out empty, and uniting an empty rectangle with a pixel gives the pixel. Without a
    // match it stays empty.
    QRect area;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (media::distance(picture.pixelColor(x, y), cameraColour) < 40)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

void expectHeadInItsPlace(const QImage& picture)
{
    const QRectF box = layout.rect(picture.size());
    // As a QRectF the right and bottom edges are left + width and top + height; those of a QRect
    // would be one less.
    const QRectF area = cameraColouredArea(picture);
    EXPECT_NEAR(area.left(), box.left(), 2);
    EXPECT_NEAR(area.right(), box.right(), 2);
    // The colour fills the lower half, so its top edge is the middle of the box.
    EXPECT_NEAR(area.top(), box.center().y(), 2);
    EXPECT_NEAR(area.bottom(), box.bottom(), 2);
}

struct HeadRenderTest : testing::Test {
    // Without a word about alone in the order, the result is the overlay; the finished film needs
    // alone = false.
    Result<void> render(const HeadRender::Order& order, const QString& target)
    {
        return HeadRender::exportMovie(order, target, {}, {});
    }

    CameraMovie cameraWith(const QList<CameraRun>& runs)
    {
        return {writeCameraMovie(folder / "Kamera.mov", 2), {.runs = runs}};
    }

    // Must stand before film, whose initialiser already writes into this folder.
    TestFolder folder;
    const QString film = media::writeFilm(folder / "Film.mp4", {.seconds = 3, .size = filmSize, .colour = filmColour});
};

TEST_F(HeadRenderTest, TheHeadKeepsItsFilmTimeAndPlaceAcrossAPauseAndAJumpBack)
{
    // The film plays from 0 to 1.5, on to 2.5 after the pause, and once more from 0.5 to 1. The
    // head therefore has to come from three places in the camera movie.
    Performance take(folder);
    take.pause(0.4);
    take.play(1.5);
    take.pause(0.7);
    take.play(1);
    take.jumpTo(0.5);
    take.play(0.5);
    const CameraMovie camera = take.finish();

    const QList<HeadRun> heads = HeadRender::headsOf(camera);
    const auto built = FassungRender::build({.film = film, .heads = heads, .layout = layout});
    ASSERT_TRUE(succeeded(built));
    ASSERT_TRUE(succeeded(FassungRender::exportFilm(*built, OwnFolders{}, folder / "Fassung.mp4", {}, {})));
    ASSERT_TRUE(succeeded(render({.film = film, .heads = heads, .layout = layout}, folder / "Kopfbild.mov")));
    // The camera movie is an input as well, so exporting onto it must be refused like exporting
    // onto the film.
    EXPECT_THAT(errorOf(FassungRender::exportFilm(*built, OwnFolders{}, camera.path, {}, {})).toStdString(),
                testing::HasSubstr("wird für den Export gebraucht"));

    const auto listening = built->composition->openPictures().value();
    const auto exported = VideoReader::open(folder / "Fassung.mp4").value();
    const auto overlay = VideoReader::open(folder / "Kopfbild.mov").value();
    // Playback, export and overlay are built along different ways but must show the same head at
    // the same time.
    for (PictureReader* reader : std::array<PictureReader*, 3>{listening.get(), exported.get(), overlay.get()}) {
        for (const auto& [frame, cameraFrame] : take.truth) {
            const QImage picture = imageAt(*reader, frame / frameRate);
            ASSERT_TRUE(showsHead(picture)) << frame;
            // Two frames of tolerance, about 67 ms, allow for the rounding to ticks and frames.
            EXPECT_NEAR(media::frameNumberOf(headOf(picture)), cameraFrame, 2) << frame;
        }
        expectHeadInItsPlace(imageAt(*reader, 1));
        // The take ended at film time 2.5, so the head must be gone while the film goes on: frame
        // 2.9 * 30 = 87 is still there.
        EXPECT_FALSE(showsHead(imageAt(*reader, 2.6)));
    }
    EXPECT_EQ(media::frameNumberOf(imageAt(*exported, 2.9)), 87);
}

TEST_F(HeadRenderTest, TheOverlayIsAsLongAsTheFilmSilentAndClearOutsideTheShape)
{
    const QString target = folder / "Kopfbild.mp4";
    const HeadLayout round{.corner = HeadCorner::obenLinks};
    // The run shows the head from 0.5 to 1.5 s: the picture at 1 s has it, the one at 2.9 s must
    // be clear throughout.
    ASSERT_TRUE(
        succeeded(render({.film = film, .heads = headsOf(cameraWith({{0, 0.5, 1}})), .layout = round}, target)));

    const QJsonObject track = media::trackOf(target, "v");
    EXPECT_EQ(track["profile"].toString(), "4444");
    EXPECT_EQ(track["nb_frames"].toString(), "90");
    EXPECT_TRUE(media::trackOf(target, "a").isEmpty());

    const QImage picture = media::pictureOf(target, 1);
    const QImage afterwards = media::pictureOf(target, 2.9);
    ASSERT_EQ(picture.size(), filmSize);
    const QRectF box = round.rect(filmSize);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Measured from the centre of the pixel, hence the halves; negative inside the circle.
            const double outside = QLineF(box.center(), {x + 0.5, y + 0.5}).length() - box.width() / 2;
            const QColor colour = picture.pixelColor(x, y);
            // Within 1.5 pixels of the edge alpha may have partial values; beyond that it must be
            // exactly 0 or 255.
            const bool isRight = std::abs(outside) < 1.5 || colour.alpha() == (outside > 0 ? 0 : 255);
            // Straight alpha: a pixel of the edge has the full colour.
            const bool isClean = colour.alpha() == 0 || y < box.center().y() + 4
                                 || media::distance(QColor(colour.rgb()), cameraColour) < 12;
            ASSERT_TRUE(isRight && isClean && qAlpha(afterwards.pixel(x, y)) == 0) << x << ", " << y;
        }
    }
}

TEST_F(HeadRenderTest, TheFinishedFormHasBothSoundsAndATurnedFilmUpright)
{
    const QString turned = media::writeFilm(folder / "Hoch.mp4", {.size = {360, 640}, .isTurned = true});
    const HeadLayout small{.size = 0.15};
    // The run puts the camera's sound and picture at 1 to 1.5 s of the film.
    HeadRender::Order order{
        .film = turned, .heads = headsOf(cameraWith({{0.25, 1, 0.5}})), .layout = small, .alone = false};
    const QString target = folder / "mit Kopfbild.mp4";
    ASSERT_TRUE(succeeded(render(order, target)));

    const QImage picture = media::pictureOf(target, 1.2);
    EXPECT_EQ(picture.size(), QSize(360, 640));
    EXPECT_EQ(media::frameNumberOf(picture), 36);
    EXPECT_TRUE(small.rect(picture.size()).contains(cameraColouredArea(picture).center()));

    const auto level = [&](double from, double hertz) {
        // Reads the target afresh on each call, so the same lambda measures the second export too.
        // The 0.4 s from 1.05 lie within the run, those from 0.55 and 1.55 just before and after
        // it.
        return sound::amplitudeAt(sound::between(media::soundOf(target), from, from + 0.4), hertz);
    };
    EXPECT_NEAR(level(1.05, 440), 0.25, 0.02);
    EXPECT_NEAR(level(1.05, cameraHertz), 0.25, 0.02);
    // Amplitudes are not negative, so a sum near zero means that both are.
    EXPECT_NEAR(level(0.55, cameraHertz) + level(1.55, cameraHertz), 0, 0.02);

    order.filmSound = false;
    ASSERT_TRUE(succeeded(render(order, target)));
    EXPECT_NEAR(level(1.05, 440), 0, 0.02);
}

TEST_F(HeadRenderTest, WithoutAFilmTheHeadLiesOnBlackInFullHd)
{
    const CameraMovie camera = cameraWith({{0, 0, 1}});
    // Heads alone are enough for a picture, and with no film to set the size it becomes 1920 by
    // 1080.
    const auto built = FassungRender::build({.length = 5, .heads = {{camera.path, {0, 0, 1}}}, .layout = layout});
    ASSERT_TRUE(succeeded(built));
    EXPECT_TRUE(built->hasPicture);
    const QImage picture = imageAt(*built->composition->openPictures().value(), 0.5);
    EXPECT_EQ(picture.size(), QSize(1920, 1080));
    EXPECT_LT(media::distance(media::colourOf(picture), Qt::black), 3);
    EXPECT_TRUE(showsHead(picture));
}

TEST_F(HeadRenderTest, AFailedExportTouchesNoFile)
{
    const CameraMovie camera = cameraWith({{0, 0, 1}});
    for (const QString& input : {film, camera.path}) {
        const QByteArray before = contentsOf(input);
        EXPECT_FALSE(render({.film = film, .heads = headsOf(camera)}, input));
        EXPECT_EQ(contentsOf(input), before);
    }

    const QString target = folder.write("Kopfbild.mov", "alt");
    // Has runs like the usable camera but no video track, so the failure comes from the movie
    // itself.
    const CameraMovie blind{media::writeSound(folder / "Ton.mov", sound::tone(1)), camera.take};
    EXPECT_EQ(errorOf(render({.film = film, .heads = headsOf(blind)}, target)), "Die Kameradatei hat kein Bild.");
    EXPECT_EQ(contentsOf(target), "alt");
}

TEST(HeadTrack, StretchesStayInsideMovieAndFilmAndNeverOverlap)
{
    const TestFolder folder;
    const QString movie = media::writeFilm(folder / "Kamera.mov", {.seconds = 4, .hertz = 0});
    const QString blind = media::writeSound(folder / "Ton.mov", sound::tone(1));
    // In order: ends at film time 0; starts behind the movie's end; has no picture; starts before
    // the movie; overlaps its predecessor; leaves 0.03 s after the overlap; outlasts the movie;
    // outlasts the film; starts after the film. The huge numbers must not upset the arithmetic.
    const QList<HeadRun> runs{{movie, {-1e308, -1e308, 1e308}},
                              {movie, {1e308, 0, 1}},
                              {blind, {0, 0, 1}},
                              {movie, {-0.5, 1, 1}},
                              {movie, {1, 1.5, 1}},
                              {movie, {0, 2, 0.53}},
                              {movie, {3.5, 5, 2}},
                              {movie, {0, 9, 1e308}},
                              {movie, {0, 12, 1}}};
    // The earlier run wins an overlap. {-0.5, 1, 1} loses its first half second and becomes {0,
    // 1.5, 0.5}; the next one would start at 1.5 as well and is moved to 2, with its movie time
    // moved along from 1 to 1.5.
    const QList<HeadRun> placed{
        {movie, {0, 1.5, 0.5}}, {movie, {1.5, 2, 0.5}}, {movie, {3.5, 5, 0.5}}, {movie, {0, 9, 1}}};
    EXPECT_EQ(HeadTrack::place(runs, 10).value().stretches, placed);
}

} // namespace
} // namespace velisto
