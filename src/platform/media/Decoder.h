#pragma once

#include "platform/media/MediaFile.h"

#include <limits>

namespace velisto {

/// Decodes one track of a file, frame after frame. Damaged packets are passed over.
class Decoder {
public:
    /// A frame and the film time at which it begins. The frame is null at the end of the track.
    struct Decoded {
        FrameHandle frame;
        double time = 0;
    };

    static Result<Decoder> open(const QString& path, MediaFile::Track track);

    const MediaFile& file() const { return m_file; }

    Result<Decoded> next();

    /// Starts afresh and returns the first frame, which begins at or before `time` if any frame does.
    Result<Decoded> seek(double time);

    /// Pictures that are over by `time`, and on which no other builds, need not be decoded.
    void hurryTo(double time) { m_hurryTo = time; }
    /// When the latest picture begins that may have been left out since the last seek.
    double latestSkipped() const { return m_latestSkipped; }

    static constexpr double never = -std::numeric_limits<double>::infinity();

private:
    Decoder(MediaFile file, CodecHandle codec);

    const AVStream& stream() const;
    Result<void> feed();
    Decoded stamped(FrameHandle frame);

    MediaFile m_file;
    CodecHandle m_codec;
    bool m_isAtStart = true;
    bool m_isDrained = false;
    double m_expected = 0; ///< The time of a next frame that has no stamp.
    double m_hurryTo = never;
    double m_latestSkipped = never;
};

} // namespace velisto
