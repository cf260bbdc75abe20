/*
 * Holds a decoded or painted picture together with the transform that turns it upright, and
 * converts it for its uses. `toImage` makes an RGB image for the screen, while `toCanvas` makes an
 * upright planar YUV frame of an exact size, on which `draw` can mix images. Scaling happens while
 * the picture still lies as it was decoded, so sizes are turned first and the pixels last.
 * Failures show as a null image or a null frame, which callers have to check.
 */
#include "platform/media/VideoFrame.h"

#include "platform/media/Pixels.h"

#include <QRect>

namespace velisto {

namespace {

constexpr AVPixelFormat canvasFormat = AV_PIX_FMT_YUV420P;
constexpr int canvasPlanes = 3;
constexpr int opaque = 255;

QSize sizeOf(const AVFrame& frame)
{
    return {frame.width, frame.height};
}

uchar* rowOf(const AVFrame& frame, int plane, int y)
{
    // `y` is widened before the multiplication, so that the offset is not computed in `int`.
    return frame.data[plane] + qsizetype{y} * frame.linesize[plane];
}

/// In a canvas, a sample of the two colour planes covers this many pixels in each direction.
int coarsenessOf(int plane)
{
    return plane == 0 ? 1 : 2;
}

/// A view of one plane of a canvas.
QImage planeOf(const AVFrame& canvas, int plane)
{
    // `QSize` rounds to the nearest whole number, halves upwards, so a canvas 5 pixels wide has
    // colour planes of 3 samples, just as FFmpeg lays them out.
    const QSize size = sizeOf(canvas) / coarsenessOf(plane);
    return {canvas.data[plane], size.width(), size.height(), canvas.linesize[plane], QImage::Format_Grayscale8};
}

void copyRows(const QImage& image, AVFrame& frame, int plane)
{
    // Row by row, because `QImage` and FFmpeg may pad their rows differently.
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.constScanLine(y), image.width() * image.depth() / CHAR_BIT, rowOf(frame, plane, y));
}

// `model` gives only its colours, not its size or format. With the same matrix on both sides,
// samples can later be mixed or copied without another conversion.
FrameHandle canvasLike(const AVFrame& model, QSize size, AVPixelFormat format = canvasFormat)
{
    FrameHandle canvas = allocatePicture(size, format);
    if (canvas)
        adoptColours(*canvas, model);
    return canvas;
}

/// The middle of `frame` in the proportions of `shape`, sharing its pixels.
FrameHandle croppedTo(QSize shape, const AVFrame& frame)
{
    const QSizeF shown = inSquarePixels(sizeOf(frame), frame.sample_aspect_ratio);
    // Example: 1920x1080 square pixels for a square shape keep 1080x1080. The share of the width
    // is 0.5625, so 1920 * 0.4375 / 2 = 420 pixels go on each side. Shares also hold for stored
    // pixels that are not square.
    const QSizeF kept = QSizeF(shape).scaled(shown, Qt::KeepAspectRatio);
    const auto margin = [](int pixels, double share) {
        // Even margins keep the halved colour planes in line with the brightness.
        return static_cast<size_t>(pixels * (1 - share) / 2) & ~size_t{1};
    };
    FrameHandle cropped(q_check_ptr(av_frame_clone(&frame)));
    // The limit of 1 keeps a rounding error from making the margin negative, which would become
    // huge as `size_t`.
    cropped->crop_left = cropped->crop_right = margin(frame.width, std::min(kept.width() / shown.width(), 1.0));
    cropped->crop_top = cropped->crop_bottom = margin(frame.height, std::min(kept.height() / shown.height(), 1.0));
    // Without this flag FFmpeg may crop less on the left, to keep the data pointers aligned.
    av_frame_apply_cropping(cropped.get(), AV_FRAME_CROP_UNALIGNED);
    return cropped;
}

/// Mixes one plane of `top`, which has the colours of the canvas but a sample for every pixel, into the canvas at
/// `corner`. Each sample counts by its opacity, so the colour of clear pixels does not bleed into an edge.
template <int Coarseness>
void blendPlane(const AVFrame& top, const QImage& opacity, AVFrame& canvas, int plane, QPoint corner)
{
    // The greatest possible weight: 255 for one pixel, 1020 for a block of four. If two pixels of
    // a block are opaque with value 200 over a sample of 100, weight is 510 and sum 102,000, and
    // (102,000 + 51,000 + 510) / 1020 gives 150. Where all are clear, the sample below stays as it
    // is.
    constexpr int whole = opaque * Coarseness * Coarseness;
    for (int y = 0; y < top.height; y += Coarseness) {
        // For colour planes the corner must be even, or the halved position would be off; `draw`
        // sees to that.
        uchar* below = rowOf(canvas, plane, (corner.y() + y) / Coarseness) + corner.x() / Coarseness;
        std::array<const uchar*, Coarseness> values{};
        std::array<const QRgb*, Coarseness> pixels{};
        for (int row = 0; row < Coarseness; ++row) {
            values[row] = rowOf(top, plane, y + row);
            pixels[row] = reinterpret_cast<const QRgb*>(opacity.constScanLine(y + row));
        }
        for (int x = 0; x < top.width; x += Coarseness, ++below) {
            int weight = 0;
            int sum = 0;
            for (int i = 0; i < Coarseness * Coarseness; ++i) {
                const int alpha = qAlpha(pixels[i / Coarseness][x + i % Coarseness]);
                weight += alpha;
                sum += alpha * values[i / Coarseness][x + i % Coarseness];
            }
            *below = static_cast<uchar>((sum + (whole - weight) * *below + whole / 2) / whole);
        }
    }
}

} // namespace

VideoFrame::VideoFrame(FrameHandle frame, const QTransform& upright)
    : m_frame(std::move(frame))
    , m_upright(upright)
{}

VideoFrame::VideoFrame(const QImage& image)
{
    if (FrameHandle frame = allocatePicture(image.size(), AV_PIX_FMT_RGB32)) {
        // `Format_ARGB32` and `AV_PIX_FMT_RGB32` have the same layout in memory, so the rows can
        // be copied as they are.
        copyRows(image.convertToFormat(QImage::Format_ARGB32), *frame, 0);
        m_frame = std::move(frame);
    }
}

VideoFrame VideoFrame::black(QSize size)
{
    constexpr uint blackLevel = 16;
    constexpr uint colourless = 128;
    FrameHandle canvas = allocatePicture(size, canvasFormat);
    // In limited range, black has brightness 16, and 128 in both colour planes means no colour. If
    // there is no canvas, the loop is skipped and the result is null.
    for (int plane = 0; canvas && plane < canvasPlanes; ++plane)
        planeOf(*canvas, plane).fill(plane == 0 ? blackLevel : colourless);
    return VideoFrame(std::move(canvas));
}

QSize VideoFrame::size() const
{
    return m_frame ? turned(inSquarePixels(sizeOf(*m_frame), m_frame->sample_aspect_ratio)) : QSize();
}

QImage VideoFrame::toImage(QSize size) const
{
    FrameHandle pixels = m_frame ? allocatePicture(turned(size), AV_PIX_FMT_RGB32) : nullptr;
    if (!pixels || !convertPicture(*m_frame, *pixels))
        return {};
    const bool hasAlpha =
        av_pix_fmt_desc_get(static_cast<AVPixelFormat>(m_frame->format))->flags & AV_PIX_FMT_FLAG_ALPHA;
    // The image takes over the frame without copying its pixels. Qt calls the function below when
    // the last image that shares them is gone, so the handle must let go here.
    AVFrame* owned = pixels.release();
    const QImage image(
        owned->data[0], owned->width, owned->height, owned->linesize[0],
        hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32,
        [](void* frame) { FfmpegDeleter()(static_cast<AVFrame*>(frame)); }, owned);
    return m_upright.isIdentity() ? image : image.transformed(m_upright);
}

VideoFrame VideoFrame::toCanvas(QSize size) const
{
    if (!m_frame)
        return {};
    // Nothing needs converting if all of this holds. Full range must go through the conversion, as
    // a canvas has limited range, and comparing the shown size as well rules out pixels that are
    // not square.
    if (m_upright.isIdentity() && m_frame->format == canvasFormat && m_frame->color_range != AVCOL_RANGE_JPEG
        && sizeOf(*m_frame) == size && this->size() == size)
        return *this;

    FrameHandle lying = canvasLike(*m_frame, turned(size));
    if (!lying || !convertPicture(*croppedTo(turned(size), *m_frame), *lying))
        return {};
    if (m_upright.isIdentity())
        return VideoFrame(std::move(lying));

    // Each plane is turned on its own, which keeps the YUV samples and avoids a detour through
    // RGB. The colours are passed on from `lying`.
    FrameHandle canvas = canvasLike(*lying, size);
    for (int plane = 0; canvas && plane < canvasPlanes; ++plane)
        copyRows(planeOf(*lying, plane).transformed(m_upright), *canvas, plane);
    return VideoFrame(std::move(canvas));
}

void VideoFrame::draw(const QImage& image, QPoint topLeft)
{
    if (!m_frame)
        return;
    // Only a canvas can be drawn on, such as `black` and `toCanvas` return.
    Q_ASSERT(m_frame->format == canvasFormat);
    const QRect covered = QRect(topLeft, image.size()) & QRect(QPoint(), sizeOf(*m_frame));
    if (covered.isEmpty())
        return;
    // Widened to whole colour samples; what that adds to the image is clear.
    const QRect area(QPoint(covered.left() & ~1, covered.top() & ~1),
                     QPoint(covered.right() | 1, covered.bottom() | 1));
    // Converted before it is cut out, because `copy` fills what lies outside the image with zeros,
    // which are clear only in a format with alpha. For an image at column 5, `area` starts at 4,
    // so the patch starts at the image's column -1.
    const QImage patch = image.convertToFormat(QImage::Format_ARGB32).copy(area.translated(-topLeft));
    const VideoFrame source(patch);
    const FrameHandle top = canvasLike(*m_frame, area.size(), AV_PIX_FMT_YUV444P);

    // A decoder may still need the pixels, so the drawing goes into a copy.
    FrameHandle canvas(q_check_ptr(av_frame_clone(m_frame.get())));
    // Giving up this reference first lets `av_frame_make_writable` work in place if nobody else
    // holds the pixels; otherwise it copies them. If a step below fails, the frame stays null.
    m_frame.reset();
    if (source.isNull() || !top || !convertPicture(*source.m_frame, *top) || av_frame_make_writable(canvas.get()) < 0)
        return;
    blendPlane<1>(*top, patch, *canvas, 0, area.topLeft());
    blendPlane<2>(*top, patch, *canvas, 1, area.topLeft());
    blendPlane<2>(*top, patch, *canvas, 2, area.topLeft());
    m_frame = std::move(canvas);
}

} // namespace velisto
