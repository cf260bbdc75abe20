#include "bench/Bench.h"

#include "base/Json.h"
#include "support/ModelFixture.h"
#include "support/RunningProgram.h"

#include <QElapsedTimer>
#include <QEventLoop>

namespace velisto::bench {
namespace {

constexpr int sectionCount = 60;
constexpr int takeCount = 12;
constexpr int rounds = 3;

QString takeName(int index)
{
    return QString("Take 2025-03-14 10-%1-00.wav").arg(10 + index % takeCount);
}

/// Ten minutes, spoken twelve times from beginning to end; each section is taken from another take than the last.
QString makeProject(const TestFolder& folder)
{
    Script script;
    QJsonObject choices;
    for (int i = 0; i < sectionCount; ++i) {
        script.append({QString("s%1").arg(i), i * 10 + 1.0, i * 10 + 9.0, "Die Kräne heben, was die Nacht brachte."});
        choices[script.last().szene] = takeName(i);
    }
    folder.write("Lang/sprechertext.json", compactJson(listToJson(script)));
    const QString recordings = folder / "Lang/Aufnahmen";
    folder.write("Lang/Aufnahmen/fassung.json", compactJson(choices));
    const QString first = recordings + '/' + takeName(0);
    runTool("sox", {"-n", "-r", "48000", "-b", "24", first, "synth", "600", "pinknoise", "tremolo", "0.1", "99"});
    for (int i = 1; i < takeCount; ++i)
        QFile::copy(first, recordings + '/' + takeName(i));
    runTool("sync", {"-f", first}); // Or the first assembly would wait for a gigabyte to reach the disk.
    return folder / "Lang";
}

struct Timing {
    double total = 0;
    double longestStall = 0; ///< Of the main thread.
};

Timing timeAssembly(FassungModel& fassung, const std::function<void()>& setOff)
{
    Timing timing;
    QEventLoop loop;
    QElapsedTimer sinceBeat;
    QTimer heart;
    heart.callOnTimeout([&] {
        timing.longestStall = std::max(timing.longestStall, static_cast<double>(sinceBeat.restart()));
        if (!fassung.working())
            loop.quit();
    });
    timing.total = millisecondsFor([&] {
        sinceBeat.start();
        heart.start(1);
        setOff();
        loop.exec();
    });
    return timing;
}

void measureAssemblies(const QString& project)
{
    const QStringList takes = Fassung::takeFiles(project + "/Aufnahmen");
    const double sox = medianMilliseconds(rounds, [&] { runTool("sox", takes + QStringList{"-n", "stat"}); });

    std::vector<double> first;
    std::vector<double> afterChoice;
    std::vector<double> unchanged;
    double longestStall = 0;
    for (int round = 0; round < rounds; ++round) {
        ModelRig rig;
        PrompterModel& model = rig.model;
        const auto measure = [&](std::vector<double>& times, const std::function<void()>& setOff) {
            const Timing timing = timeAssembly(model.fassung, setOff);
            times.push_back(timing.total);
            longestStall = std::max(longestStall, timing.longestStall);
        };
        measure(first, [&] { model.openProject(project); });
        measure(afterChoice, [&] { model.fassung.choose(takeName(round + 5), model.fassung.rows().at(0), model); });
        measure(unchanged, [&] { model.fassung.refresh(model); });
    }
    report("sox reads the takes", sox, "ms");
    reportAtMost("first assembly, against sox", median(first) / sox, 1, "x");
    reportAtMost("assembly after a new choice, against sox", median(afterChoice) / sox, 0.5, "x");
    report("assembly after a new choice, against the first", median(afterChoice) / median(first), "x");
    report("assembly with an unchanged voice", median(unchanged), "ms");
    reportAtMost("longest stall of the main thread", longestStall, 50, "ms");
}

void measureMemory(const QString& project)
{
    const QString voice = Fassung::voiceFile(project + "/Aufnahmen");
    QFile::remove(voice);
    RunningProgram program({.project = project});
    program.press("ctrl+3");
    if (waitUntil([&] { return QFile::exists(voice); }))
        reportAtMost("most memory of the program", megabytes(program.processId(), "VmHWM"), 400, "MB");
    program.terminate();
}

const Benchmark assembly("fassung: assembly of ten minutes from twelve takes", [] {
    const TestFolder folder;
    const QString project = makeProject(folder);
    measureAssemblies(project);
    measureMemory(project);
});

} // namespace
} // namespace velisto::bench
