#pragma once

#include "base/Files.h"
#include "base/Result.h"
#include "recording/Take.h"

#include <functional>

/// Getting a take onto the disk. May be called on any thread.
namespace velisto::TakeFile {

/// Makes the folder and tries whether it accepts a file. The error is a whole notice.
Result<void> prepareFolder(const OwnFolders& own, const QString& folder);

struct Outcome {
    QString file;    ///< Empty if no folder took the take.
    QString failure; ///< The notice, if it is not in the folder that it was meant for.
};

/// Writes the take as "`name`.wav", with a number if that is taken. When `folder` fails, `refuge` gets it,
/// and failing that (both may lie on one full disk) a new temporary folder.
///
/// The file is a plain mono WAV file. After its sound it carries the record of `Take::recorded` in a chunk of its own,
/// which other programs pass over.
Outcome save(const OwnFolders& own, const Take& take, const QString& name, const QString& folder,
             const QString& refuge);

/// The record of where the microphone recorded into the take file of `frames` samples. None for a take from before
/// the record was kept, and for one whose record cannot be understood: the sound then tells what was recorded.
std::optional<QList<SampleSpan>> recordedSpans(const QString& file, qint64 frames);

/// The windows in which a take is judged, in seconds.
constexpr double window = 0.1;

/// The length of a window in samples at `rate`.
qint64 windowFrames(double rate);

/// The samples of the windows from the one in which `from` lies up to the one in which `to` ends, in windows of
/// `frames` samples. A time is turned into a window by dividing it by the window's seconds.
SampleSpan windowsBetween(double from, double to, qint64 frames);

/// Some sample is not exactly 0. One that is not a number is no silence either.
bool holdsSound(std::span<const float> samples);

/// Whether a take holds sound somewhere in a stretch of it.
using SoundIn = std::function<bool(SampleSpan)>;

/// How much of the samples `section` a take of `frames` samples recorded, from 0 to 1: the share of the windows of
/// `windowFrames` samples that the section reaches into, counted from the take's start, in which the microphone
/// recorded within the section. Where that was is what `record` says, whatever the microphone heard there, and for a
/// take without a record, where it holds sound. Windows beyond the take's end were not recorded.
///
/// Exact silence throughout a section is a muted microphone or a gate that never opened, not a reading: where the
/// take holds no sound in the section, it recorded none of it.
double recordedShare(const std::optional<QList<SampleSpan>>& record, qint64 frames, SampleSpan section,
                     qint64 windowFrames, const SoundIn& soundIn);

} // namespace velisto::TakeFile
