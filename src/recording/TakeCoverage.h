#pragma once

#include "recording/Take.h"

#include <functional>
#include <optional>
#include <span>

/// How much of a section a take recorded. May be called on any thread.
namespace velisto::TakeFile {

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
