/*
 * Scales a camera picture until it covers the layout's box, crops its middle and gives the crop an
 * alpha channel. The alpha comes from a mask of the outline, drawn once in the constructor, or
 * from a mask of the person, found anew for each picture.
 */
#include "fassung/HeadCompositor.h"

#include "recording/HeadOutline.h"

#include <QPainter>

namespace velisto {

namespace {

// Position and size are rounded separately, so the size does not vary with the position. At least
// one pixel remains, which keeps the masks from being null.
QRect wholePixels(const QRectF& box)
{
    return {box.topLeft().toPoint(), box.size().toSize().expandedTo({1, 1})};
}

QImage clearMask(QSize size)
{
    // A new `QImage` has undefined contents, so it must be filled before anything is painted on
    // it.
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    return mask;
}

QImage shapeMask(HeadShape shape, QSize size)
{
    QImage mask = clearMask(size);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(headOutline(shape, mask.rect()), Qt::black);
    return mask;
}

// Needs a 32-bit image and a mask at least as large. Alpha 0x80 turns 0xFF204060 into 0x80204060.
void replaceAlpha(QImage& image, const QImage& mask)
{
    constexpr int alphaShift = 24;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* alpha = mask.constScanLine(y);
        for (int x = 0; x < width; ++x)
            pixels[x] = (pixels[x] & RGB_MASK) | (QRgb{alpha[x]} << alphaShift);
    }
}

} // namespace

HeadCompositor::HeadCompositor(const HeadLayout& layout, QSize canvas)
    : m_shape(layout.shape)
    , m_box(wholePixels(layout.rect(canvas)))
    , m_shapeMask(shapeMask(m_shape, m_box.size()))
{}

QSize HeadCompositor::fillSize(QSize camera) const
{
    // For a box of 300x300, a picture of 1920x1080 becomes 533x300, and `head` then cuts 116
    // pixels off the left.
    return camera.scaled(m_box.size(), Qt::KeepAspectRatioByExpanding);
}

QImage HeadCompositor::head(const QImage& camera)
{
    const QImage filled = camera.scaled(fillSize(camera.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QPoint cropOrigin((filled.width() - m_box.width()) / 2, (filled.height() - m_box.height()) / 2);
    QImage image = filled.copy({cropOrigin, m_box.size()}).convertToFormat(QImage::Format_ARGB32);

    // If no person can be told apart, the whole picture shows.
    const QImage mask = m_shape == HeadShape::freigestellt ? personMask(filled, cropOrigin) : m_shapeMask;
    if (!mask.isNull())
        replaceAlpha(image, mask);
    return image;
}

QImage HeadCompositor::personMask(const QImage& filled, QPoint cropOrigin)
{
    // The segmenter sees the whole picture, not just the crop. Drawing its mask shifted by the
    // crop's origin, and stretched to the picture's size, lines it up with the image.
    const QImage person = m_segmenter.mask(filled);
    if (person.isNull())
        return {};
    QImage mask = clearMask(m_box.size());
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(-cropOrigin, filled.size()), person);
    return mask;
}

} // namespace velisto
