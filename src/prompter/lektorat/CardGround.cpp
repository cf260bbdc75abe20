/*
 * Paints a card's ground from nine pieces: a small pixmap holds the corners and thin strips
 * between them, and each call copies the corners and stretches the strips to fit the box. The
 * pixmap is redrawn only when a colour or the pixel ratio changes. An instance therefore saves
 * work as long as its calls keep to the same colours.
 */
#include "prompter/lektorat/CardGround.h"

#include "widgets/Painting.h"

#include <QPainter>

#include <cmath>

namespace velisto {

CardGround::CardGround(int radius)
    : m_radius(radius)
{}

void CardGround::paint(QPainter& painter, const QRect& box, const QColor& fill, const QColor& border, qreal pixelRatio)
{
    // The corners and one row and column of edge between them.
    const int edge = m_radius + 1;
    // With a radius of 10, `edge` is 11 and `side` is 23: the corners lie at 0 to 10 and 12 to 22,
    // the strip to stretch at 11.
    const int side = 2 * edge + 1;
    // Stretching needs whole device pixels, and a card too small to stretch has nothing to save.
    if (pixelRatio != std::floor(pixelRatio) || box.width() < side || box.height() < side) {
        paintBox(painter, box, m_radius, fill, border);
        return;
    }
    if (m_corners.devicePixelRatio() != pixelRatio || fill != m_fill || border != m_border) {
        m_corners = QPixmap(QSize(side, side) * pixelRatio);
        m_corners.setDevicePixelRatio(pixelRatio);
        m_corners.fill(Qt::transparent);
        QPainter corners(&m_corners);
        paintBox(corners, QRect(0, 0, side, side), m_radius, fill, border);
        m_fill = fill;
        m_border = border;
    }

    const int ratio = static_cast<int>(pixelRatio);
    // The target is in the painter's coordinates but the source in the pixmap's own pixels, so
    // only the source is multiplied by the ratio.
    const auto copy = [&](int left, int top, int width, int height, int fromLeft, int fromTop, int fromWidth,
                          int fromHeight) {
        painter.drawPixmap(QRect(box.left() + left, box.top() + top, width, height), m_corners,
                           QRect(fromLeft * ratio, fromTop * ratio, fromWidth * ratio, fromHeight * ratio));
    };
    const int right = box.width() - edge;
    const int bottom = box.height() - edge;
    // At least 1, because narrower boxes were painted directly above.
    const int across = box.width() - 2 * edge;
    const int down = box.height() - 2 * edge;
    copy(0, 0, edge, edge, 0, 0, edge, edge);
    copy(right, 0, edge, edge, edge + 1, 0, edge, edge);
    copy(0, bottom, edge, edge, 0, edge + 1, edge, edge);
    copy(right, bottom, edge, edge, edge + 1, edge + 1, edge, edge);
    copy(edge, 0, across, edge, edge, 0, 1, edge);
    copy(edge, bottom, across, edge, edge, edge + 1, 1, edge);
    copy(0, edge, edge, down, 0, edge, edge, 1);
    copy(right, edge, edge, down, edge + 1, edge, edge, 1);
    painter.fillRect(QRect(box.left() + edge, box.top() + edge, across, down), fill);
}

} // namespace velisto
