#pragma once

#include "platform/media/Handles.h"

#include <QImage>
#include <QTransform>

namespace velisto {

/// A picture in the form in which it was decoded or drawn. Copies are cheap, share the pixels and may go to other
/// threads. Every conversion gives a null result when the frame is null or cannot be converted.
class VideoFrame {
public:
    VideoFrame() = default;
    /// `upright` is the quarter turn or mirroring with which it is to be shown.
    explicit VideoFrame(FrameHandle frame, const QTransform& upright = {});
    /// Keeps the image's transparency.
    explicit VideoFrame(const QImage& image);

    /// A black canvas.
    static VideoFrame black(QSize size);

    bool isNull() const { return !m_frame; }

    /// Upright and in square pixels.
    QSize size() const;

    /// Upright and stretched to `size`: `Format_RGB32`, or `Format_ARGB32` if the frame has transparency.
    QImage toImage(QSize size) const;
    QImage toImage() const { return toImage(size()); }

    /// A canvas is what H.264 takes: upright 8-bit YUV 4:2:0 of an even size. The picture fills it, cropped evenly,
    /// and keeps its colours. This costs nothing for a frame that already is such a canvas, as most films' are.
    VideoFrame toCanvas(QSize size) const;

    /// Blends `image` over this frame, which is a canvas. Only the pixels below the image are computed.
    void draw(const QImage& image, QPoint topLeft);

    /// For the encoders.
    const AVFrame* native() const { return m_frame.get(); }

private:
    QSize turned(QSize size) const { return m_upright.m11() == 0 ? size.transposed() : size; }

    std::shared_ptr<const AVFrame> m_frame;
    QTransform m_upright;
};

} // namespace velisto
