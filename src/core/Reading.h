#pragma once

#include "core/Segment.h"

#include <QHash>
#include <QRectF>

namespace velisto {

enum class SegState { upcoming, current, done };

/// Where the stage has laid out one section, in the coordinates of its scrolling track.
struct SegFrame {
    QRectF seg; ///< The whole section.
    QRectF text;

    bool operator==(const SegFrame&) const = default;
};

/// By the index of the section.
using SegFrames = QHash<qsizetype, SegFrame>;

/// Where the speaker is in the script at a film time.
namespace Reading {

/// The reading line lies this far down the stage.
inline constexpr double lineShare = 0.38;

/// The first section that has not ended, so in a gap the next one; after the script the last one.
qsizetype currentIndex(const Script& script, double time);

/// Near a boundary both neighbours are current.
SegState state(const Script& script, qsizetype index, double time);

/// From 0 at the section's start to 1 at its end.
double progress(const Script& script, qsizetype index, double time);

/// The place on the track that belongs on the reading line; nothing while the stage has not measured it.
std::optional<double> trackPosition(const Script& script, const SegFrames& frames, double time, double fontSize);

} // namespace Reading

} // namespace velisto
