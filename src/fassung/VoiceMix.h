#pragma once

#include "fassung/Fassung.h"

namespace velisto::Fassung {

/// Writes the pieces as a mono 24-bit WAV file from film time 0:00, at the rate of the first piece's file and at least
/// `length` seconds long. Every cut is a linear crossfade of 20 ms centred on it. There must be a piece.
///
/// Only the spans that are heard are read, and only one block of the voice is in memory at a time.
/// After a failure or a stop `target` is untouched.
Result<void> mix(const QList<VoicePiece>& pieces, double length, const QString& target,
                 const std::stop_token& stop = {});

} // namespace velisto::Fassung
