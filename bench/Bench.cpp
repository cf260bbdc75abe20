/*
 * Collects named measurements at start-up, runs them in separate processes and prints their
 * figures. Constructing a Benchmark stores its function in one map; main() then either runs the
 * one entry whose full name it was given, or starts this program again for each entry that fits
 * the arguments. A missed target changes only the printed verdict: the exit code tells whether the
 * processes ran through.
 */
#include "bench/Bench.h"

#include "support/Sandbox.h"
#include "support/Services.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

namespace velisto::bench {

namespace {

// The map is created on first use, because the constants that fill it are initialised in other
// source files, in no fixed order between them.
std::map<QString, std::function<void()>>& benchmarks()
{
    static std::map<QString, std::function<void()>> all;
    return all;
}

void printFigure(const QString& what, double value, const QString& unit, const QString& verdict)
{
    const QString line = QString("  %1 %2 %3 %4").arg(what, -66).arg(value, 10, 'f', 3).arg(unit, -3).arg(verdict);
    std::puts(qUtf8Printable(line));
    std::fflush(stdout);
}

QString verdict(bool met, const char* bound, double limit)
{
    return QString("%1 (%2 %3)").arg(met ? "met" : "MISSED", bound).arg(limit);
}

} // namespace

Benchmark::Benchmark(const char* name, std::function<void()> run)
{
    // emplace() keeps the entry that is already there, so a second benchmark of the same name
    // would never run.
    benchmarks().emplace(name, std::move(run));
}

void report(const QString& what, double value, const QString& unit)
{
    printFigure(what, value, unit, {});
}

void reportAtMost(const QString& what, double value, double limit, const QString& unit)
{
    printFigure(what, value, unit, verdict(value <= limit, "at most", limit));
}

void reportAtLeast(const QString& what, double value, double limit, const QString& unit)
{
    printFigure(what, value, unit, verdict(value >= limit, "at least", limit));
}

double millisecondsFor(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    // For an even count this is the upper of the two middle values: of 1, 2, 3, 4 it returns 3. An
    // empty list makes at() throw.
    return values.at(values.size() / 2);
}

double medianMilliseconds(int rounds, const std::function<void()>& work)
{
    std::vector<double> times(rounds);
    std::ranges::generate(times, [&] { return millisecondsFor(work); });
    return median(std::move(times));
}

double megabytes(qint64 processId, const QByteArray& field)
{
    QFile status(QString("/proc/%1/status").arg(processId));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The colon keeps a field from matching a longer name. "VmRSS:  204800 kB" becomes 204800
        // / 1024 = 200. A process that has ended, or an unknown field, gives 0.
        if (line.startsWith(field + ':'))
            return line.simplified().split(' ').value(1).toDouble() / 1024;
    }
    return 0;
}

BusyCores::BusyCores(int count)
{
    for (int i = 0; i < count; ++i) {
        m_processes.push_back(std::make_unique<Service>());
        m_processes.back()->launch("sh", {"-c", "while :; do :; done"});
    }
}

// Defined here because the header only declares Service, and destroying the pointers needs the
// whole type.
BusyCores::~BusyCores() = default;

} // namespace velisto::bench

int main(int argc, char** argv)
{
    const velisto::Sandbox sandbox;
    const QApplication application(argc, argv);
    velisto::installTheme();
    const QStringList wanted = QApplication::arguments().mid(1);
    const auto& all = velisto::bench::benchmarks();
    if (const auto one = all.find(wanted.join(' ')); one != all.end()) {
        std::puts(qUtf8Printable(one->first));
        one->second();
        return EXIT_SUCCESS;
    }
    // Each gets a process of its own: the heap that one leaves behind would falsify the next one's figures.
    bool allRan = true;
    for (const auto& [name, run] : all) {
        // The child receives the full name as one argument, so it takes the exact match above and
        // starts no further processes. execute() stands left of &&, or the first failure would
        // keep the remaining benchmarks from running.
        if (wanted.isEmpty() || std::ranges::any_of(wanted, [&](const QString& part) { return name.contains(part); }))
            allRan = QProcess::execute(QApplication::applicationFilePath(), {name}) == 0 && allRan;
    }
    return allRan ? EXIT_SUCCESS : EXIT_FAILURE;
}
