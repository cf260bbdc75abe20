#pragma once

#include "platform/audio/Riff.h"
#include "recording/Take.h"

#include <QJsonArray>

#include <optional>

/// The record of where the microphone recorded into a take, which its file carries after the sound.
namespace velisto::TakeFile {

/// `[[from, to], …]` in sample positions.
QJsonArray listOf(const QList<SampleSpan>& spans);

/// The spans of `list`, as long as they lie in order and apart within `frames`.
std::optional<QList<SampleSpan>> decoded(const QJsonValue& list, qint64 frames);

inline constexpr auto spansKey = "aufgenommen";

/// The chunk that carries the record after the sound; none for a take without one.
Riff::Chunks trailingRecord(const QList<SampleSpan>& recorded);

/// The record of where the microphone recorded into the take file of `frames` samples. None for a take from before
/// the record was kept, and for one whose record cannot be understood: the sound then tells what was recorded.
std::optional<QList<SampleSpan>> recordedSpans(const QString& file, qint64 frames);

} // namespace velisto::TakeFile
