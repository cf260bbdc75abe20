/*
 * Measures how long a change of take needs until the voice has been assembled anew, and what it
 * costs in writes, temporary space, stalls and memory. It builds two projects, of 10 and 90
 * minutes, and puts each through a first opening, a reopening and several new choices.
 * timeAssembly() times every one of these steps from an event loop on the main thread. The same
 * figures for both lengths show what grows with the film, and sox reading the same takes serves as
 * the yardstick for the first assembly.
 */
#include "bench/Bench.h"

#include "base/Json.h"
#include "fassung/VoiceFile.h"
#include "support/ModelFixture.h"
#include "support/RunningProgram.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>

#include <unistd.h>

namespace velisto::bench {
namespace {

constexpr int takeCount = 10;
constexpr double sectionSpacing = 9;
constexpr int rounds = 3;

QString takeName(int index)
{
    // Wraps after ten, so that any index names a take that exists: 13 gives "10-13", just as 3
    // does.
    return QString("Take 2025-03-14 10-%1-00.wav").arg(10 + index % takeCount);
}

/// A film of `minutes`, spoken ten times from beginning to end; each section is taken from another take than the last.
QString makeProject(const TestFolder& folder, int minutes)
{
    const QString name = QString("Film %1").arg(minutes);
    Script script;
    QJsonObject choices;
    // 10 minutes give 600 / 9 = 66.7 and so 67 sections, 90 minutes give 600. Each is spoken from
    // 0.5 to 8 seconds after its start, which leaves 1.5 seconds of pause before the next.
    for (int i = 0; i < minutes * 60 / sectionSpacing; ++i) {
        script.append({QString("s%1").arg(i), i * sectionSpacing + 0.5, i * sectionSpacing + 8,
                       "Die Kräne heben, was die Nacht brachte."});
        choices[script.last().szene] = takeName(i);
    }
    folder.write(name + "/sprechertext.json", compactJson(listToJson(script)));
    folder.write(name + "/Aufnahmen/fassung.json", compactJson(choices));
    const QString recordings = folder / name + "/Aufnahmen";
    const QString first = recordings + '/' + takeName(0);
    // The slow tremolo makes the noise swell and fade every ten seconds, so the sound is not
    // equally loud throughout.
    runTool("sox", {"-n", "-r", "48000", "-b", "24", first, "synth", QString::number(minutes * 60), "pinknoise",
                    "tremolo", "0.1", "99"});
    // Links, since ten copies of a feature would fill the disk: the assembly reads them as ten takes all the same.
    for (int i = 1; i < takeCount; ++i)
        ::link(QFile::encodeName(first).constData(), QFile::encodeName(recordings + '/' + takeName(i)).constData());
    runTool("sync", {"-f", first}); // Or the first assembly would wait for a gigabyte to reach the disk.
    return folder / name;
}

/// What this process has handed to the system to write, in MB.
double megabytesWritten()
{
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n')) {
        // The prefix is seven characters long, hence sliced(7). The counter runs from the start of
        // the process, so only the difference between two readings says anything about one step.
        if (line.startsWith("wchar: "))
            return static_cast<double>(line.sliced(7).toLongLong()) / 1e6;
    }
    return 0;
}

/// The files in the temporary folder, which is this benchmark's own, and those beside the voice that are not the
/// voice, in MB.
double temporaryMegabytes(const QString& recordings)
{
    // The assembly is at work while this counts. A file that vanishes between listing and
    // measuring adds 0.
    qint64 bytes = 0;
    for (QDirIterator file(QDir::tempPath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); file.hasNext();)
        bytes += QFileInfo(file.next()).size();
    for (const QFileInfo& file : QDir(recordings).entryInfoList({".*"}, QDir::Files | QDir::Hidden))
        bytes += file.size();
    return static_cast<double>(bytes) / 1e6;
}

struct Timing {
    double total = 0;
    double longestStall = 0;  ///< Of the main thread.
    double written = 0;       ///< MB.
    double mostTemporary = 0; ///< MB.
};

// Runs `setOff` and waits until the assembly rests. A timer beats every millisecond on the main
// thread, and the longest gap between two beats is the longest stall. working() must be true by
// the first beat after `setOff`, or the loop ends at once with a figure that is far too small.
Timing timeAssembly(FassungModel& fassung, const QString& recordings, const std::function<void()>& setOff)
{
    Timing timing;
    QEventLoop loop;
    QElapsedTimer sinceBeat;
    QTimer heart;
    heart.callOnTimeout([&] {
        timing.longestStall = std::max(timing.longestStall, static_cast<double>(sinceBeat.restart()));
        timing.mostTemporary = std::max(timing.mostTemporary, temporaryMegabytes(recordings));
        if (!fassung.working())
            loop.quit();
    });
    const double before = megabytesWritten();
    timing.total = millisecondsFor([&] {
        // Clock and timer start before `setOff`, so that the time it blocks the main thread itself
        // counts as a stall too.
        sinceBeat.start();
        heart.start(1);
        setOff();
        loop.exec();
    });
    timing.written = megabytesWritten() - before;
    return timing;
}

struct Figures {
    double first = 0;
    double reopened = 0;
    double reopenedWritten = 0;
    std::vector<double> choices;
    double choiceWritten = 0;
    double choiceTemporary = 0;
    double longestStall = 0;
};

/// A new choice is heard once the assembly has published it: the voice is written by then, and the player holds it.
Figures measure(const QString& project)
{
    const QString recordings = project + "/Aufnahmen";
    Figures figures;
    {
        // This rig is gone at the end of the block. The next one therefore opens the project
        // afresh and finds on disk what the first assembly left there.
        ModelRig rig;
        const Timing first = timeAssembly(rig.model.fassung, recordings, [&] { rig.model.openProject(project); });
        figures.first = first.total;
        figures.longestStall = first.longestStall;
    }
    ModelRig rig;
    PrompterModel& model = rig.model;
    const Timing reopened = timeAssembly(model.fassung, recordings, [&] { model.openProject(project); });
    figures.reopened = reopened.total;
    figures.reopenedWritten = reopened.written;
    for (int round = 0; round < rounds; ++round) {
        // Takes neighbouring rows from the middle of the film, a different one each round, so that
        // no round repeats a choice already made. The id plus one names another take than the id
        // itself would, and takeName() wraps it into the ten that exist.
        const Fassung::Row row = model.fassung.rows().at(model.fassung.rows().size() / 2 + round);
        const Timing choice =
            timeAssembly(model.fassung, recordings, [&] { model.fassung.choose(takeName(row.id + 1), row, model); });
        figures.choices.push_back(choice.total);
        // Of the writes, the space and the stalls the worst round counts; the times are all kept
        // for a median.
        figures.choiceWritten = std::max(figures.choiceWritten, choice.written);
        figures.choiceTemporary = std::max(figures.choiceTemporary, choice.mostTemporary);
        figures.longestStall = std::max(figures.longestStall, choice.longestStall);
    }
    return figures;
}

void measureMemory(const QString& project)
{
    const QString voice = Fassung::voiceFile(project + "/Aufnahmen");
    // With the old voice gone, the appearance of the file shows that the program has assembled a
    // new one. If it does not appear in time, no figure is printed.
    QFile::remove(voice);
    RunningProgram program({.project = project});
    program.press("ctrl+3");
    // VmHWM is the peak since the program started, so one reading at the end is enough. It has to
    // come before terminate(), since /proc forgets a process that has ended.
    if (waitUntil([&] { return QFile::exists(voice); }))
        reportAtMost("most memory of the program, 10 minutes", megabytes(program.processId(), "VmHWM"), 400, "MB");
    program.terminate();
}

const Benchmark assembly("fassung: a new choice in a film of 90 minutes beside one of 10, from ten takes", [] {
    const TestFolder folder;
    const QByteArray systemTemporary = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR. With a folder of its own, temporaryMegabytes()
    // counts no files of other programs, and the projects lie beside "tmp", not in it.
    QDir().mkpath(folder / "tmp");
    qputenv("TMPDIR", QFile::encodeName(folder / "tmp"));
    // Declared after `folder`, so it runs before that is destroyed, and TMPDIR does not point into
    // a deleted folder. A null value means that the variable was not set, which differs from an
    // empty one.
    const auto restore = qScopeGuard([&] {
        if (systemTemporary.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", systemTemporary);
    });
    const QString short_ = makeProject(folder, 10);
    const QString feature = makeProject(folder, 90);
    const Figures ten = measure(short_);
    const Figures ninety = measure(feature);
    const QStringList takes = Fassung::takeFiles(feature + "/Aufnahmen");
    // Reads two of the ten equally long takes and multiplies by five, which spares the time of
    // reading them all.
    const double sox = millisecondsFor([&] { runTool("sox", takes.first(2) + QStringList{"-n", "stat"}); }) * 5;

    report("sox reads the ten takes, 90 minutes", sox, "ms");
    reportAtMost("first assembly against sox, 90 minutes", ninety.first / sox, 1, "x");
    report("first assembly, 10 minutes", ten.first, "ms");
    report("reopening, 10 minutes", ten.reopened, "ms");
    report("reopening, 90 minutes", ninety.reopened, "ms");
    report("written by a reopening, 10 minutes", ten.reopenedWritten, "MB");
    reportAtMost("written by a reopening, 90 minutes", ninety.reopenedWritten, 1, "MB");
    report("a new choice until heard and written, 10 minutes", median(ten.choices), "ms");
    reportAtMost("a new choice until heard and written, 90 minutes", median(ninety.choices), 1000, "ms");
    report("a new choice at 90 minutes against 10", median(ninety.choices) / median(ten.choices), "x");
    report("written by a new choice, 10 minutes", ten.choiceWritten, "MB");
    reportAtMost("written by a new choice, 90 minutes", ninety.choiceWritten, 10, "MB");
    reportAtMost("temporary space of a new choice, 90 minutes", ninety.choiceTemporary, 10, "MB");
    reportAtMost("longest stall of the main thread", std::max(ten.longestStall, ninety.longestStall), 50, "ms");
    // Comes last because it deletes the voice that the figures above were measured with.
    measureMemory(short_);
});

} // namespace
} // namespace velisto::bench
