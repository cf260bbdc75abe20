#pragma once

#include "base/Files.h"
#include "base/Result.h"

#include <QDateTime>

#include <span>

/// What every writer of sound shares. May be called on any thread.
namespace velisto::AudioFiles {

/// "Take yyyy-MM-dd HH-mm-ss" in local time, without an extension.
QString takeName(const QDateTime& firstSample);
/// Whether `name` begins as the names that `takeName` gives.
bool isTakeName(const QString& name);

/// Writes a mono 24-bit WAV file. Replaces `target` in one step; after a failure the old file is untouched.
/// Sound that is made piece by piece goes through a `WavWriter` instead.
Result<void> writeWAV(const OwnFolders& own, std::span<const float> samples, double sampleRate, const QString& target);

/// A section's name as the stem of a file, or `fallback` when nothing usable is left of it.
QString fileName(const QString& name, const QString& fallback);

} // namespace velisto::AudioFiles
