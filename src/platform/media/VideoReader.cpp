#include "platform/media/VideoReader.h"

#include "platform/media/Ffmpeg.h"

namespace velisto {

namespace {

/// Some containers round their stamps to milliseconds. A frame's own nominal time must still find it.
constexpr double stampTolerance = 0.0006;
/// Up to here, decoding on is likely to be quicker than starting again from a key frame.
constexpr double longestRunUp = 1.5;

} // namespace

Result<std::unique_ptr<VideoReader>> VideoReader::open(const QString& path)
{
    return Decoder::open(path, MediaFile::Track::picture).map([](Decoder decoder) {
        return std::make_unique<VideoReader>(std::move(decoder));
    });
}

VideoReader::VideoReader(Decoder decoder)
    : m_decoder(std::move(decoder))
{}

Result<Picture> VideoReader::pictureAt(double time, const std::stop_token& stop)
{
    const double target = std::max(0.0, time) + stampTolerance;
    const bool isFar = m_current.frame.isNull() || target < m_current.from || target > m_current.until + longestRunUp;
    m_decoder.hurryTo(target);
    auto moved = moveTo(target, isFar, stop);
    if (moved && m_decoder.latestSkipped() > m_current.from) {
        // The wanted picture lasts longer than its packet said, as happens at a variable rate and at the end.
        m_decoder.hurryTo(Decoder::never);
        moved = moveTo(target, true, stop);
    }
    if (!moved) {
        m_current = {};
        return fail(moved.error());
    }
    return m_current;
}

Result<void> VideoReader::moveTo(double time, bool mustSeek, const std::stop_token& stop)
{
    if (mustSeek) {
        auto first = m_decoder.seek(time);
        if (!first || !first->frame)
            return fail(first ? ffmpegError(AVERROR_INVALIDDATA) : first.error());
        m_next = std::move(*first);
        if (m_next.time > time)
            m_next.time = 0;
        m_current.until = m_next.time;
    }
    while (m_next.frame && m_current.until <= time) {
        if (stop.stop_requested())
            return fail(Error::cancelled());
        if (const auto stepped = step(); !stepped)
            return stepped;
    }
    return {};
}

Result<void> VideoReader::step()
{
    return m_decoder.next().map([this](Decoder::Decoded following) {
        m_current = {.frame = VideoFrame(std::move(m_next.frame), m_decoder.file().uprightTransform()),
                     .from = m_next.time,
                     .until = following.frame ? following.time : Picture::endless};
        m_next = std::move(following);
    });
}

} // namespace velisto
