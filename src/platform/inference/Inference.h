#pragma once

#include <QString>

/// What the speech engine and the language model share.
namespace velisto::Inference {

/// The engines are compiled for AVX2, FMA, F16C and BMI2. Nothing of ggml may be called unless this holds.
bool cpuIsSupported();

/// The file `name` in "velisto/models" of the user's data folder or, failing that, of the system's. Empty without one.
QString findModel(const QString& name);

/// Where a downloaded model of that name belongs. The folder may not exist yet.
QString userModelPath(const QString& name);

/// How many threads an engine should use now: at most half the cores, and only those that are idle. Its threads spin
/// while they wait for each other, so one thread too many makes it thirty times slower.
int threadCount();

} // namespace velisto::Inference
