#pragma once

#include "music/MusicBed.h"
#include "platform/media/Composition.h"

namespace velisto {

/// The sound of a file in a mix, from film time 0 on.
struct MixTrack {
    QString file;
    float level = 1;                  ///< Until the first ramp.
    QList<MusicBed::Ramp> ramps;      ///< In order. Where they overlap, the later one holds.
    std::optional<qint64> loopFrames; ///< It starts over after this many frames, at least one.
};

/// The sum of the tracks, limited to full scale.
Result<std::unique_ptr<SoundReader>> openMix(const QList<MixTrack>& tracks);

} // namespace velisto
