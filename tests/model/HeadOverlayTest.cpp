/*
 * Exports the head image as a transparent overlay and compares it, moment by moment, with the same
 * head inside the exported film. Two takes have camera movies of different colour, and the older
 * one runs three seconds ahead, so a picture shows both which take was used and whether its time
 * was shifted correctly. Colour gives the position of the head, and the frame number in the
 * picture gives its timing.
 */
#include "base/Paths.h"
#include "model/HeadActions.h"
#include "support/ListeningFixture.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

constexpr QSize filmSize(640, 360);
constexpr QRgb olderColour = qRgb(40, 180, 90);
constexpr QRgb newerColour = qRgb(30, 60, 220);

/// Shows the whole camera picture of three by four, so that its frame number can be read.
const HeadLayout layout{HeadShape::hochformat, HeadCorner::untenRechts, 0.6};

/// The box around the pixels of a camera's colour, which fill the lower half of the head image.
QRect areaOf(const QImage& picture, QRgb colour)
{
    // Starts null and grows by one pixel at a time. Uniting with a null rectangle yields the other
    // one, and if no pixel matches the result stays empty, which callers must check.
    QRect area;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Partly transparent pixels at the edge of the overlay are left out, since their
            // colour is not reliable.
            if (qAlpha(picture.pixel(x, y)) == 255 && media::distance(picture.pixelColor(x, y), colour) < 40)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// Requires an alpha of exactly 0 outside the box, as even a faint remainder would tint the film
// beneath.
bool isClearOutside(const QImage& picture, const QRect& box)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!box.contains(x, y) && qAlpha(picture.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

class HeadOverlay : public ListeningFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(attachFilm(media::writeFilm(project + "/Film.mp4", {.seconds = 18, .size = filmSize})));
        model.camera.head = layout;
    }

    /// A full take with its camera movie, whose frames run `ahead` of the film's.
    void recordTake(const QString& stamp, double hertz, QRgb colour, double ahead) const
    {
        // The movie lasts 20 seconds, so even with a lead of 3 it still covers the 17 seconds of
        // sound.
        sound::write(recordings + "/Take " + stamp + ".wav", sound::tone(17, hertz, 0.25F));
        const QString movie = media::writeFilm(recordings + "/Kamera " + stamp + ".mov",
                                               {.seconds = 20, .size = {240, 320}, .colour = colour, .hertz = 0});
        // The sidecar stores when the movie ended, which is its stamp plus its length of 20
        // seconds.
        const QDateTime finished = QDateTime::fromString(stamp, "yyyy-MM-dd HH-mm-ss").addSecs(20);
        ASSERT_TRUE(succeeded(CameraTake{fileNameOf(movie), {{ahead, 0, 17}}, finished}.save(OwnFolders{}, movie)));
    }
};

TEST_F(HeadOverlay, ShowsTheHeadOfTheChosenTakeWhereTheFilmExportDoes)
{
    recordTake("2025-03-14 09-26-50", olderHertz, olderColour, 3);
    recordTake("2025-03-14 10-00-00", newerHertz, newerColour, 0);
    ASSERT_TRUE(listen());
    // The older take is chosen for the middle row only, so the overlay has to change camera twice.
    fassung.choose(olderTake, fassung.rows()[1], model);
    ASSERT_TRUE(finished());
    panels.paths = {folder / "Fassung.mp4"};
    fassung.exportFilm(model);
    ASSERT_TRUE(finished());
    ASSERT_EQ(fassung.status(), "Exportiert: Fassung.mp4");

    // Away from the listening stage the Fassung is assembled anew before the panel opens.
    model.listening = false;
    const QString overlay = folder / "Kopfbild.mov";
    panels.paths = {overlay};
    HeadActions::exportHead(model, true);
    EXPECT_EQ(model.recorder.notice(), "Fassung wird zusammengestellt …");
    ASSERT_TRUE(waitUntil([&] { return model.recorder.notice() == "Exportiert: Kopfbild.mov"; }))
        << model.recorder.notice();
    EXPECT_EQ(media::trackOf(overlay, "v")["profile"].toString(), "4444");
    // 18 seconds at 30 frames a second: the overlay covers the whole film, so both can be laid
    // over each other from the start.
    EXPECT_EQ(media::trackOf(overlay, "v")["nb_frames"].toString(), "540");

    const QRect box = layout.rect(filmSize).toAlignedRect();
    for (const double time : {1.5, 3.0, 4.6, 6.5, 8.0, 9.6, 12.5, 14.0, 15.6}) {
        // The chosen row lies between 6 and 10 seconds at the times sampled here.
        const bool isChosen = time > 6 && time < 10;
        const QRgb colour = isChosen ? olderColour : newerColour;
        const QImage exported = media::pictureOf(folder / "Fassung.mp4", time);
        const QImage laidOver = media::pictureOf(overlay, time);
        ASSERT_EQ(laidOver.size(), filmSize);

        const int frame = media::frameNumberOf(exported.copy(box));
        // At 6.5 seconds the film is at frame 195, and the older camera's lead of 3 seconds adds
        // 90, which gives 285. Elsewhere the numbers agree without a shift.
        EXPECT_NEAR(frame, std::round(time * 30) + (isChosen ? 90 : 0), 1) << time;
        EXPECT_EQ(media::frameNumberOf(laidOver.copy(box)), frame) << time;
        const QRect area = areaOf(exported, colour);
        ASSERT_FALSE(area.isEmpty()) << time;
        const QRect overlaid = areaOf(laidOver, colour);
        // Each edge may differ by two pixels, because encoding and soft edges blur where the
        // colour ends.
        for (const auto& [ours, theirs] : {std::pair(overlaid.left(), area.left()),
                                           {overlaid.top(), area.top()},
                                           {overlaid.right(), area.right()},
                                           {overlaid.bottom(), area.bottom()}})
            EXPECT_NEAR(ours, theirs, 2) << time;
        EXPECT_TRUE(isClearOutside(laidOver, box)) << time;
    }
}

} // namespace
} // namespace velisto
