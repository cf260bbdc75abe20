#pragma once

#include "widgets/Design.h"

#include <QPixmap>
#include <QRectF>

class QPainter;

namespace velisto {

inline constexpr double disabledOpacity = 0.42;

/// A rounded rectangle with a line of one point just inside its edge. A radius larger than fits makes a capsule.
void paintBox(QPainter& painter, const QRectF& box, double radius, const QColor& fill,
              const QColor& border = Qt::transparent);

/// A `paintBox` that is painted once for its size and colours and then copied. Qt's raster painter hands an antialiased
/// shape of many rows and edges to its thread pool and waits for it, which on a busy machine costs more than the shape.
class BoxPicture {
public:
    void paint(QPainter& painter, const QRect& box, double radius, const QColor& fill, const QColor& border);

private:
    QPixmap m_fill;
    QPixmap m_border;
    double m_radius = 0;
    QColor m_fillColor;
    QColor m_borderColor;
};

/// Like `QPainter::fillRect`. The raster painter would hand a translucent fill of many rows to its thread pool and
/// wait for it; a few rows at a time it fills right away.
void fillTranslucent(QPainter& painter, const QRect& box, const QColor& color);

/// The face of a push button or a combo box, darkened or lightened under the pointer.
QColor reactingFill(const QColor& fill, Scheme scheme, bool hovered, bool pressed);

/// The round handle of sliders and switches.
void paintKnob(QPainter& painter, const QRectF& box);

inline constexpr int millisecondsPerSpinnerTurn = 900;

/// The sign for work of unknown length, turned by `angle` degrees.
void paintSpinner(QPainter& painter, const QRectF& box, int angle, Scheme scheme);

void paintFocusRing(QPainter& painter, const QRectF& box, double radius, const QColor& color);

/// Pixels per point of what the painter ends up on, which for a picture of a widget is not the widget's screen.
double pixelScale(const QPainter& painter);

/// What is painted from now on is flipped about the middle of a widget of this width.
void mirror(QPainter& painter, int width);

/// The widget has the focus, and the user moves the focus with the keyboard.
bool showsFocus(const QWidget* widget);

} // namespace velisto
