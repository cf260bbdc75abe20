#pragma once

#include <QColor>
#include <QPixmap>

class QPainter;

namespace velisto {

/// The rounded ground of a card with its outline. It is drawn once at the size of its corners and stretched between
/// them, because scrolling shows the same cards again and again and a rounded outline is dear to draw.
class CardGround {
public:
    explicit CardGround(int radius);

    void paint(QPainter& painter, const QRect& box, const QColor& fill, const QColor& border, qreal pixelRatio);

private:
    const int m_radius;
    QPixmap m_corners;
    QColor m_fill;
    QColor m_border;
};

} // namespace velisto
