/*
 * Places images on transparent 10-bit frames that are kept and reused. A call takes a frame
 * without outside references, wipes what the new image would leave uncovered, copies in the
 * converted visible part, and hands out a reference to the same buffers. That reference keeps the
 * frame from reuse until it is dropped.
 */
#include "platform/media/ClearGround.h"

#include "platform/media/Pixels.h"

#include <algorithm>
#include <array>

namespace velisto {

namespace {

constexpr AVPixelFormat overlayFormat = AV_PIX_FMT_YUVA444P10;
constexpr std::array<uint16_t, 4> clearBlack{64, 512, 512, 0};

uint16_t* rowOf(const AVFrame& frame, size_t plane, int y)
{
    return reinterpret_cast<uint16_t*>(frame.data[plane] + qsizetype{y} * frame.linesize[plane]);
}

void clear(AVFrame& frame, const QRect& area)
{
    for (size_t plane = 0; plane < clearBlack.size(); ++plane) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::fill_n(rowOf(frame, plane, y) + area.left(), area.width(), clearBlack[plane]);
    }
}

} // namespace

ClearGround::ClearGround(QSize size)
    : m_size(size)
{}

VideoFrame ClearGround::with(const QImage& image, QPoint topLeft)
{
    Ground* ground = freeGround();
    if (!ground)
        return {};
    // On a large enough frame, an image of 100 by 50 at (-20, 10) gives an area of 80 by 50 at (0,
    // 10), copied from (20, 0) in the image.
    const QRect area = image.isNull() ? QRect() : QRect(topLeft, image.size()) & QRect(QPoint(), m_size);
    if (!area.contains(ground->drawn))
        clear(*ground->frame, std::exchange(ground->drawn, {}));
    if (!area.isEmpty()) {
        const VideoFrame source(image.copy(area.translated(-topLeft)));
        const FrameHandle patch = allocatePicture(area.size(), overlayFormat);
        // Nothing of the new image has been written yet, so `drawn` is still right after a
        // failure.
        if (source.isNull() || !patch || !convertPicture(*source.native(), *patch))
            return {};
        for (size_t plane = 0; plane < clearBlack.size(); ++plane) {
            for (int y = 0; y < area.height(); ++y)
                std::copy_n(rowOf(*patch, plane, y), area.width(),
                            rowOf(*ground->frame, plane, area.top() + y) + area.left());
        }
        ground->drawn = area;
    }
    return VideoFrame(FrameHandle(av_frame_clone(ground->frame.get())));
}

ClearGround::Ground* ClearGround::freeGround()
{
    const auto unheld =
        std::ranges::find_if(m_grounds, [](const Ground& ground) { return av_frame_is_writable(ground.frame.get()); });
    if (unheld != m_grounds.end())
        return &*unheld;
    FrameHandle frame = allocatePicture(m_size, overlayFormat);
    if (!frame)
        return nullptr;
    clear(*frame, QRect(QPoint(), m_size));
    // Growing the vector can move the other grounds, so a returned pointer holds only until the
    // next call.
    return &m_grounds.emplace_back(Ground{std::move(frame), {}});
}

} // namespace velisto
