#include "platform/inference/Inference.h"

#include "base/Numbers.h"

#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

#ifdef Q_PROCESSOR_X86
#include <cpuid.h>
#endif

namespace velisto::Inference {

namespace {

constexpr auto modelFolder = "velisto/models/";

/// The tasks that want a core: at this moment or on the last minute's average, whichever is more.
int busyCores()
{
    QFile load("/proc/loadavg"); // As in "0.42 0.30 0.25 2/344 26378".
    if (!load.open(QIODevice::ReadOnly))
        return 0;
    const QByteArrayList fields = load.readAll().replace('/', ' ').split(' ');
    const int othersRunning = fields.value(3).toInt() - 1;
    return std::max(saturated<int>(fields.value(0).toDouble()), othersRunning);
}

} // namespace

bool cpuIsSupported()
{
#ifdef Q_PROCESSOR_X86
    // Not every compiler's builtin knows F16C.
    unsigned features = 0;
    unsigned other = 0;
    const bool hasF16c = __get_cpuid(1, &other, &other, &features, &other) != 0 && (features & bit_F16C) != 0;
    return hasF16c && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2");
#else
    return true;
#endif
}

QString findModel(const QString& name)
{
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, modelFolder + name);
}

QString userModelPath(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + '/' + modelFolder + name;
}

int threadCount()
{
    constexpr int mostThatHelp = 8; // Beyond that, the engines wait for memory.
    const int cores = QThread::idealThreadCount();
    return std::clamp(std::min(cores / 2, cores - busyCores()), 1, mostThatHelp);
}

} // namespace velisto::Inference
