#pragma once

#include "fassung/Fassung.h"

#include <QSet>

namespace velisto::Fassung {

// The voice is a mono 24-bit WAV file from film time 0:00, at the rate of the first piece's file and at least as long
// as the film. Every cut is a linear crossfade of 20 ms centred on it. There must be a piece.

/// The rate of the first piece's file, if a microphone can deliver it.
Result<double> rateOf(const QList<VoicePiece>& pieces);

/// How many frames the voice has at `rate`.
qint64 framesOf(const QList<VoicePiece>& pieces, double length, double rate);

/// Writes the whole voice. Only the spans that are heard are read, and only one block of the voice is in memory at
/// a time. After a failure or a stop `target` is untouched.
Result<void> mix(const QList<VoicePiece>& pieces, double length, const OwnFolders& own, const QString& target,
                 const std::stop_token& stop = {});

/// The frames of `span`, sample for sample as `mix` writes them.
Result<std::vector<float>> mixSpan(const QList<VoicePiece>& pieces, double rate, SampleSpan span,
                                   const std::stop_token& stop = {});

/// The frames in which a voice of the pieces `after` differs from one of `before`, in order and apart. A frame
/// changes where the pieces heard in it differ: in their file, in whether it lies in a fade of theirs or in the part
/// between, and within a fade in where it begins and ends. A file in `changed` differs wherever it is heard.
QList<SampleSpan> changedFrames(const QList<VoicePiece>& before, const QList<VoicePiece>& after,
                                const QSet<QString>& changed, double rate);

} // namespace velisto::Fassung
