#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace velisto {
class Service;
} // namespace velisto

namespace velisto::bench {

/// A constant of this type at namespace scope adds a benchmark to the program.
struct Benchmark {
    Benchmark(const char* name, std::function<void()> run);
};

/// Each prints one figure; with a target, also whether it was met.
void report(const QString& what, double value, const QString& unit);
void reportAtMost(const QString& what, double value, double limit, const QString& unit);
void reportAtLeast(const QString& what, double value, double limit, const QString& unit);

double millisecondsFor(const std::function<void()>& work);
double median(std::vector<double> values);
double medianMilliseconds(int rounds, const std::function<void()>& work);

/// A memory figure of a process, such as "VmRSS" or "VmHWM".
double megabytes(qint64 processId, const QByteArray& field);

/// Processes that keep cores busy while it lives, as the builds and players of a working machine do.
class BusyCores {
public:
    explicit BusyCores(int count);
    ~BusyCores();
    Q_DISABLE_COPY_MOVE(BusyCores)

private:
    std::vector<std::unique_ptr<Service>> m_processes;
};

} // namespace velisto::bench
