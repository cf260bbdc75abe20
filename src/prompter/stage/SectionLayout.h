#pragma once

#include "core/Segment.h"

#include <QImage>
#include <QTextLayout>

namespace velisto {

/// One section of the reading stage, set in type: a header, the lines of its text and a progress bar.
/// Positions are points from the section's top left corner.
class SectionLayout {
public:
    /// Pictures have a clear border, so that they can be moved by fractions of a pixel and letters may overhang.
    struct Piece {
        QImage picture;
        QPointF position;
    };

    SectionLayout(const Segment& section, int fontSize, int width);

    QRectF textRect() const { return m_textRect; }
    QRectF progressRect() const;
    double height() const;

    /// The lines that reach into the span from `top` to `bottom`, as a half-open range.
    std::pair<int, int> linesBetween(double top, double bottom) const;

    Piece renderHeader(double scale) const;
    Piece renderLine(int index, double scale, const QColor& color) const;

private:
    Segment m_section;
    QTextLayout m_text;
    QRectF m_textRect;
    double m_linePitch;
};

} // namespace velisto
