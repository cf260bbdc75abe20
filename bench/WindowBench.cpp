/*
 * Measures how quickly the program draws, starts and follows a drag, and reports the figures
 * against limits. Each benchmark is a constant that pairs a name with a function: one renders the
 * reading stage into an image, one launches the program as a process of its own, one drags a
 * slider over a generated film. Repeated timings are reduced to their median, so that a single
 * slow run does not decide the result; the drag reports its longest stall instead.
 */
#include "bench/Bench.h"
#include "prompter/PrompterView.h"
#include "prompter/stage/ReadingStage.h"
#include "support/ModelFixture.h"
#include "support/RunningProgram.h"
#include "support/TestMedia.h"
#include "support/Views.h"
#include "widgets/Slider.h"

#include <QTest>

#include <unistd.h>

namespace velisto::bench {
namespace {

constexpr QSize fullHD(1920, 1080);

// Section i spans 1 + 10i to 10 + 10i, which leaves a gap of 1 before the next: i = 2 runs from 21
// to 30, and i = 3 begins at 31.
Script scriptOf(int sections)
{
    const QString text = "Am frühen Morgen liegt der Hafen noch still im Nebel. Dann kommen die ersten Kutter zurück, "
                         "und auf dem Markt wird gehandelt wie seit dreihundert Jahren.";
    Script script;
    for (int i = 0; i < sections; ++i)
        script.append({"Szene " + QString::number(i + 1), 1.0 + 10 * i, 10.0 + 10 * i, text, {"ruhig"}});
    return script;
}

/// The reading stage in the middle of a running script.
class RunningStage {
public:
    RunningStage(int sections, double fontSize, double scale = 1)
        : m_screen(fullHD * scale, QImage::Format_RGB32)
    {
        // The image has `scale` times the pixels in each direction, and the ratio keeps the
        // painter in logical units: at 2, the same 1920 x 1080 layout fills 3840 x 2160 pixels.
        m_screen.setDevicePixelRatio(scale);
        m_rig.openProjectWith(scriptOf(sections));
        m_rig.model.withoutVideo = true;
        m_rig.model.fontSize = fontSize;
        showView(m_stage, fullHD);
        m_rig.model.seek(m_rig.model.segments().at(sections / 2).start);
        m_rig.model.togglePlay();
        settle();
        m_column = &named(m_stage, "Sprechertext");
    }

    /// A tick and the drawing that follows from it.
    double frameMilliseconds()
    {
        return millisecondsFor([this] {
            m_rig.advance(1.0 / 64);
            m_column->render(&m_screen);
        });
    }

    /// Over more than a section, so that new lines come into view and colours change.
    double medianFrame()
    {
        // 720 ticks of 1/64 make 11.25, while one section starts 10 after the other, so the run
        // always crosses a boundary.
        std::vector<double> frames(720);
        std::ranges::generate(frames, [this] { return frameMilliseconds(); });
        return median(frames);
    }

    /// Of ten steps of a tenth of a pixel.
    int stepsThatShow()
    {
        // Only the upper half is compared, so a change further down does not count as a step.
        const QRect aboveTheBar(0, 0, fullHD.width(), fullHD.height() / 2);
        int steps = 0;
        QImage before = m_column->grab(aboveTheBar).toImage();
        for (int i = 0; i < 10; ++i) {
            m_rig.model.clock.scrollY = m_rig.model.clock.scrollY() + 0.1;
            const QImage now = m_column->grab(aboveTheBar).toImage();
            // `exchange` hands out the previous picture while it stores the new one, so each step
            // is compared with the one just before it, not with the first.
            steps += std::exchange(before, now) != now ? 1 : 0;
        }
        return steps;
    }

private:
    // Declared before the stage, which is built on its model: members are destroyed in reverse
    // order, so the model outlives the stage.
    ModelRig m_rig;
    ReadingStage m_stage{m_rig.model};
    QWidget* m_column = nullptr;
    QImage m_screen;
};

const Benchmark stage("stage", [] {
    for (const int fontSize : {44, 110}) {
        const QString frame = "frame at 1920 x 1080, font size " + QString::number(fontSize);
        reportAtMost(frame, RunningStage(10, fontSize).medianFrame(), 4, "ms");
        reportAtMost(frame + ", scale factor 2", RunningStage(10, fontSize, 2).medianFrame(), 10, "ms");
    }

    RunningStage few(10, 44);
    RunningStage many(1000, 44);
    std::vector<double> ratios(720);
    // Both stages are timed within each ratio, so a machine that slows down for a while affects
    // both sides. A ratio of 1.2 means a fifth more time for a hundred times the sections.
    std::ranges::generate(ratios, [&] { return many.frameMilliseconds() / few.frameMilliseconds(); });
    reportAtMost("frame with 1,000 sections against 10", median(ratios), 1.2, "x");
    reportAtLeast("steps of a tenth of a pixel that move the text", few.stepsThatShow(), 9, "of 10");
});

double processorSeconds(qint64 processId)
{
    // User and system time are the 12th and 13th fields after the name.
    QFile file(QString("/proc/%1/stat").arg(processId));
    file.open(QIODevice::ReadOnly);
    const QByteArray status = file.readAll();
    // The name stands in parentheses and may itself contain blanks or a parenthesis, so splitting
    // starts two bytes after the last one. The times are in clock ticks: 250 of them at 100 per
    // second are 2.5 seconds.
    const QList<QByteArray> fields = status.mid(status.lastIndexOf(')') + 2).split(' ');
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

const Benchmark startUp("start-up", [] {
    ModelRig rig;
    const QString project = rig.openProjectWith(scriptOf(500));
    rig.model.withoutVideo = true;
    // The measured program is another process that is given only the path, so the project must be
    // on disk before the first start.
    rig.model.saveProjectFile();
    const PrivateSoundServer sound;

    std::vector<double> starts(5);
    std::ranges::generate(starts, [&] { return RunningProgram({.project = project}).startUpTime().count(); });
    reportAtMost("first window with 500 sections", median(starts), 0.7, "s");

    const RunningProgram program({.project = project});
    constexpr std::chrono::seconds rest(5);
    // Lets the work of starting up die down, so that it is not counted as work at rest.
    std::this_thread::sleep_for(1s);
    const double before = processorSeconds(program.processId());
    std::this_thread::sleep_for(rest);
    // A share of one core: 0.1 seconds of processor time within the 5 seconds give 100 * 0.1 / 5 =
    // 2, which is just the limit.
    reportAtMost("processor while paused", 100 * (processorSeconds(program.processId()) - before) / rest.count(), 2,
                 "% of a core");
    reportAtMost("resident memory", megabytes(program.processId(), "VmRSS"), 250, "MB");
});

const Benchmark timeline("timeline", [] {
    ModelRig rig;
    rig.openProjectWith(sampleScript());
    rig.model.attachVideo(media::writeFilm(
        rig.folder / "film.mp4",
        {.seconds = 30, .size = fullHD, .codecs = {"-c:v", "libx264", "-preset", "ultrafast", "-g", "250"}}));
    PrompterView view(rig.model);
    showView(view, fullHD);
    if (!waitUntil([&] { return !rig.model.player.picture().isNull(); }))
        throw std::runtime_error("the film shows no picture");

    auto& slider = named<Slider>(view, "Filmzeit");
    int pictures = 0;
    // Connected once the first picture is there, so that one is not counted.
    QObject::connect(&rig.model.player, &Player::pictureChanged, &view, [&] { ++pictures; });
    double longest = 0;
    QTest::mousePress(&slider, Qt::LeftButton, {}, {0, 10});
    for (int x = 0; x < slider.width(); x += 4) {
        longest = std::max(longest, millisecondsFor([&] {
                               QTest::mouseMove(&slider, {x, 10});
                               settle();
                           }));
        // Outside the timed part, so it lengthens the drag but not a stall.
        std::this_thread::sleep_for(8ms);
    }
    QTest::mouseRelease(&slider, Qt::LeftButton);
    reportAtMost("longest stall of a drag, keyframes 250 frames apart", longest, 50, "ms");
    report("pictures shown during the drag", pictures, "");
});

} // namespace
} // namespace velisto::bench
