/*
 * Checks how samples of movie time against film time become runs, how overlapping runs are
 * resolved, and which movie in a folder is the latest. A run reads as movie time, film time and
 * length.
 */
#include "recording/CameraTake.h"

#include "support/Support.h"

namespace velisto {
namespace {

using Runs = QList<CameraRun>;

/// Ticks sixteen times a second, so that all times are exact.
struct Ticks {
    Ticks& play(double from, double seconds, double speed = 1, bool playing = true)
    {
        // The end is included, so play(0, 3) adds 49 samples and a following pause of 0.875 s adds
        // 15; the next part starts at 64 / 16 = 4 s.
        for (double elapsed = 0; elapsed <= seconds; elapsed += 1.0 / 16)
            samples.append({static_cast<double>(samples.size()) / 16, from + speed * elapsed, playing});
        return *this;
    }
    Ticks& pause(double at, double seconds) { return play(at, seconds, 0, false); }
    Runs runs() const { return CameraSync::runs(samples); }

    QList<CameraSync::Sample> samples;
};

TEST(CameraSync, PausesJumpsAndDriftEndARun)
{
    EXPECT_EQ(Ticks().play(0, 3).pause(3, 0.875).play(1, 1.5).runs(), Runs({{0, 0, 3}, {4, 1, 1.5}}));
    EXPECT_EQ(Ticks().play(0, 1).play(20, 1).runs(), Runs({{0, 0, 1}, {1.0625, 20, 1}}));
    // At half speed the film is 0.125 s behind after 0.25 s, which still passes; at 0.3125 s it is
    // 0.15625 s behind, and a new run begins.
    EXPECT_EQ(Ticks().play(0, 0.625, 0.5).runs(), Runs({{0, 0, 0.25}, {0.3125, 0.15625, 0.25}}));
    // A run of 0.1875 s is too short to keep.
    EXPECT_EQ(Ticks().pause(0, 1).play(0, 0.1875).pause(0.1875, 1).runs(), Runs());
}

TEST(CameraSync, ThePassageSpokenLastWins)
{
    // The later run covers film 1 to 2.5, so the earlier one keeps 0 to 1 and 2.5 to 3; the result
    // is in film order.
    EXPECT_EQ(CameraSync::resolve({{0, 0, 3}, {4, 1, 1.5}}), Runs({{0, 0, 1}, {4, 1, 1.5}, {2.5, 2.5, 0.5}}));
    // The remains of 0.03 s at either end are too short to keep.
    EXPECT_EQ(CameraSync::resolve({{0, 0, 3}, {4, 0.03, 2.94}}), Runs({{4, 0.03, 2.94}}));
    EXPECT_EQ(CameraSync::resolve({{0, 2, 1}, {4, 0, 2}}), Runs({{4, 0, 2}, {0, 2, 1}}));
}

TEST(CameraTake, TheLatestMovieIsTheNewestWithASoundSidecar)
{
    const TestFolder folder;
    EXPECT_FALSE(CameraTake::latest(folder / "fehlt"));

    const QDateTime noon({2025, 3, 14}, {12, 0}, Qt::UTC);
    const CameraTake take{"Kamera 2.mov", {{0.5, 1, 2}}, noon};
    ASSERT_TRUE(succeeded(take.save(OwnFolders{}, folder.write("Kamera 2.mov", ""))));
    ASSERT_TRUE(succeeded(
        CameraTake{"Kamera 1.mov", {}, noon.addSecs(-1)}.save(OwnFolders{}, folder.write("Kamera 1.mov", ""))));
    EXPECT_TRUE(contentsOf(folder / "Kamera 2.json").contains(R"("created": "2025-03-14T12:00:00Z")"));

    folder.write("tiefer/Kamera 1.mov", "");
    const auto sidecar = [&](const QString& name, const QByteArray& video, const QByteArray& created) {
        folder.write(name, R"({"runs": [], "video": ")" + video + R"(", "created": ")" + created + R"("})");
    };
    // These are all dated 2030 and would win if they counted. Each has one flaw: the small k, the
    // suffix in capitals, a movie that is not there, a fraction of a second, no time zone, a movie
    // in a subfolder.
    sidecar("kamera 3.json", "Kamera 1.mov", "2030-01-01T00:00:00Z");
    sidecar("Kamera 4.JSON", "Kamera 1.mov", "2030-01-01T00:00:00Z");
    sidecar("Kamera 5.json", "Kamera 5.mov", "2030-01-01T00:00:00Z");
    sidecar("Kamera 6.json", "Kamera 1.mov", "2030-01-01T00:00:00.5Z");
    sidecar("Kamera 7.json", "Kamera 1.mov", "2030-01-01T00:00:00");
    sidecar("Kamera 8.json", "tiefer/Kamera 1.mov", "2030-01-01T00:00:00Z");

    EXPECT_EQ(CameraTake::all(folder.path()).size(), 2);
    EXPECT_EQ(CameraTake::latest(folder.path()), (CameraMovie{folder / "Kamera 2.mov", take}));
}

} // namespace
} // namespace velisto
