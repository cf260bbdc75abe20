#pragma once

#include "core/Reading.h"
#include "prompter/stage/SectionLayout.h"

#include <QElapsedTimer>

#include <map>

namespace velisto {

/// A section while it is on the screen. Drawing large type takes far too long for a frame, so each line is drawn once
/// into a picture, which is then only moved and dyed. What is drawn is that picture on the stage's background: opaque
/// pictures move by fractions of a pixel at a fraction of the cost of translucent ones.
class SegmentView {
public:
    SegmentView(const Segment& section, int fontSize, int width, double scale, SegState state);

    /// The text fades to the colour of a new state.
    void setState(SegState state);
    bool isFading() const { return m_color != m_target; }

    /// The painter's origin is the section's top left corner; only the span from `top` to `bottom` is in view.
    void paint(QPainter& painter, double top, double bottom, double progress);

private:
    /// A piece of type, and the picture of it on the stage's background, which is what is drawn.
    struct Shown {
        explicit Shown(SectionLayout::Piece piece);

        SectionLayout::Piece piece;
        QImage onStage;
    };

    void advanceFade();

    SectionLayout m_layout;
    double m_scale;
    Shown m_header;
    std::map<int, Shown> m_lines;

    QColor m_color; ///< Of the pictures in `m_lines`.
    QColor m_target;
    QColor m_fadeFrom;
    QElapsedTimer m_fade;
};

} // namespace velisto
