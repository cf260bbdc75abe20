#include "platform/inference/Inference.h"

#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace velisto::Inference {

namespace {

constexpr auto modelFolder = "velisto/models/";

} // namespace

bool cpuIsSupported()
{
#ifdef Q_PROCESSOR_X86
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("f16c")
           && __builtin_cpu_supports("bmi2");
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
    return std::clamp(QThread::idealThreadCount() / 2, 1, mostThatHelp);
}

} // namespace velisto::Inference
