#include "platform/media/ClearGround.h"

#include "platform/media/Pixels.h"

#include <QRect>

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

FrameHandle clearFrame(QSize size)
{
    FrameHandle frame = allocatePicture(size, overlayFormat);
    for (size_t plane = 0; frame && plane < clearBlack.size(); ++plane) {
        const std::vector<uint16_t> row(frame->width, clearBlack[plane]);
        for (int y = 0; y < frame->height; ++y)
            std::ranges::copy(row, rowOf(*frame, plane, y));
    }
    return frame;
}

} // namespace

VideoFrame onClearGround(const QImage& image, QPoint topLeft, QSize size)
{
    FrameHandle ground = clearFrame(size);
    const QRect area = QRect(topLeft, image.size()) & QRect(QPoint(), size);
    if (!ground || area.isEmpty())
        return VideoFrame(std::move(ground));

    const VideoFrame source(image.copy(area.translated(-topLeft)));
    const FrameHandle patch = allocatePicture(area.size(), overlayFormat);
    if (source.isNull() || !patch || !convertPicture(*source.native(), *patch))
        return {};
    for (size_t plane = 0; plane < clearBlack.size(); ++plane) {
        for (int y = 0; y < area.height(); ++y)
            std::copy_n(rowOf(*patch, plane, y), area.width(), rowOf(*ground, plane, area.top() + y) + area.left());
    }
    return VideoFrame(std::move(ground));
}

} // namespace velisto
