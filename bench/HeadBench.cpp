/*
 * Measures films that show a speaker's head over the picture: how many frames playback shows, how
 * fast both exports are against ffmpeg, and whether their memory grows with the length. Footage
 * makes the film and the camera movie in a folder of its own and offers them both as a composition
 * for the program and as inputs for an equivalent ffmpeg command. The exports pass through
 * require(), so a failed one ends the process instead of yielding a figure.
 */
#include "bench/Bench.h"
#include "bench/Screening.h"
#include "fassung/FassungRender.h"
#include "fassung/HeadCompositor.h"
#include "fassung/HeadRender.h"

#include <QCoreApplication>

#include <set>

namespace velisto::bench {
namespace {

void require(const Result<void>& outcome)
{
    if (!outcome)
        qFatal("%s", qPrintable(outcome.error().description));
}

/// A film and a camera movie of one length, both in 1080p, with the head showing throughout.
struct Footage {
    explicit Footage(double seconds)
        : run{0, 0, seconds}
        , film(writeHdFilm(folder, seconds, frameRate))
    {
        // One photograph is looped, and the noise added after the loop changes from frame to
        // frame. Without it all frames would be alike and cost next to nothing to encode or
        // decode.
        const QString grainyPortrait = "scale=1920:1080,format=yuv420p,loop=-1:1,noise=c0s=6:c0f=t";
        runTool("ffmpeg",
                {"-framerate", "30", "-i", fixture("portrait.jpg"), "-vf", grainyPortrait, "-t",
                 QString::number(seconds), "-preset", "superfast", "-b:v", "10M", "-g", "30", "-bf", "0", camera});
    }

    FassungRender::Built built(HeadShape shape) const
    {
        return FassungRender::build({.film = film, .heads = {{camera, run}}, .layout = {shape}}).value();
    }

    /// ffmpeg with the camera as input 0, from which the default head image is cut and handed to `filters`.
    void runFfmpeg(const QString& filters, const QString& options, const QString& target) const
    {
        // Only the transparency of this image is used, as the mask for the face. The camera
        // picture shrinks from 1920x1080 to 768x432 and is cropped to its middle 432x432;
        // alphamerge needs the mask in the same size.
        HeadCompositor({}, fullHd).head(QImage(fixture("portrait.jpg"))).save(folder / "shape.png");
        const QString head = "[1]alphaextract[shape];[0:v]scale=768:432:flags=bilinear,crop=432:432[face];"
                             "[face][shape]alphamerge";
        // The options are split at single spaces, so no option may contain one, and two in a row
        // would yield an empty argument. -y lets later rounds overwrite the file.
        runTool(
            "ffmpeg",
            QStringList{"-y", "-i", camera, "-i", folder / "shape.png", "-i", film, "-filter_complex", head + filters}
                << options.split(' ') << folder / target);
    }

    // Members are initialised in this order, and `film` and `camera` both need the folder. It is
    // also the last to be destroyed.
    const TestFolder folder;
    const CameraRun run;
    const QString film;
    const QString camera = folder / "Kamera.mov";
};

// Each round times both sides one after the other and keeps only their ratio; the middle one of
// three counts.
double medianRatio(const std::function<void()>& ours, const std::function<void()>& theirs)
{
    std::vector<double> ratios(3);
    std::ranges::generate(ratios, [&] { return millisecondsFor(ours) / millisecondsFor(theirs); });
    return median(ratios);
}

const Benchmark playing("head-play", [] {
    const Footage footage(20);
    Screening screening(footage.built(HeadShape::freigestellt).composition);
    std::set<int> shown{0};
    QObject::connect(&screening.player, &Player::pictureChanged, &screening.viewer,
                     [&] { shown.insert(media::frameNumberOf(screening.player.picture())); });
    screening.player.play();
    awaitSignal(screening.player, &Player::finished);
    // 20 seconds at 30 frames a second are 600 frames, of which at least 594 must show.
    reportAtLeast("1080p30 with a cut-out head, frames shown",
                  static_cast<double>(shown.size()) * 100 / (footage.run.duration * frameRate), 99, "%");
});

const Benchmark exporting("head-export", [] {
    const Footage footage(10);
    const double film = medianRatio(
        [&] {
            require(FassungRender::exportFilm(footage.built(HeadShape::kreis), OwnFolders{},
                                              footage.folder / "ours.mp4", {}, {}));
        },
        [&] {
            // The head is 432 pixels wide and high, so at 1445:605 it ends at 1877:1037 and leaves
            // 43 pixels to the right and below.
            footage.runFfmpeg("[head];[2:v][head]overlay=1445:605",
                              "-c:v libx264 -preset veryfast -crf 18 -c:a aac -b:a 192k -movflags +faststart",
                              "theirs.mp4");
        });
    reportAtMost("film export with a round head against ffmpeg", film, 1.1, "x");

    const HeadRender::Order order{.film = footage.film, .heads = {{footage.camera, footage.run}}};
    const double overlay =
        medianRatio([&] { require(HeadRender::exportMovie(order, footage.folder / "ours.mov", {}, {})); },
                    [&] {
                        // The same place as in the film export, but on a transparent frame: the
                        // pixel format carries an alpha channel, which ProRes keeps in profile 4.
                        footage.runFfmpeg(",format=yuva444p10le,pad=1920:1080:1445:605:black@0",
                                          "-an -c:v prores_aw -profile:v 4", "theirs.mov");
                    });
    reportAtMost("overlay export against ffmpeg", overlay, 1, "x");
});

const Benchmark memory("head-memory", [] {
    const Footage footage(40);
    std::vector<double> resident;
    // Passed to the exports as their callback. They run in this very process, so its own resident
    // memory is the one to read.
    const auto measure = [&](double) { resident.push_back(megabytes(QCoreApplication::applicationPid(), "VmRSS")); };
    // Compares the peak of the second half of the readings with that of the first: 410 MB and then
    // 425 MB are a growth of 15. What an export allocates once at its start falls into the first
    // half and does not count. At least two readings are needed, or the first half would be empty.
    const auto reportGrowth = [&](const QString& what) {
        const auto half = resident.begin() + std::ssize(resident) / 2;
        const double growth = *std::max_element(half, resident.end()) - *std::max_element(resident.begin(), half);
        // Keeping a single frame of each second would add 60 MB.
        reportAtMost(what + ", memory added in the last 20 of 40 s", growth, 20, "MB");
        // The next export is judged by its own readings alone.
        resident.clear();
    };
    require(FassungRender::exportFilm(footage.built(HeadShape::freigestellt), OwnFolders{}, footage.folder / "film.mov",
                                      measure, {}));
    reportGrowth("film export with a cut-out head");
    require(HeadRender::exportMovie({.film = footage.film, .heads = {{footage.camera, footage.run}}},
                                    footage.folder / "overlay.mov", measure, {}));
    reportGrowth("overlay export");
});

} // namespace
} // namespace velisto::bench
