/*
 * Paints rounded boxes, knobs, spinners and focus rings with a QPainter, and answers questions
 * about pixel scale and visible focus. Boxes and rings share two helpers, one that limits the
 * corner radius and one that strokes inside the edge. `BoxPicture` paints through `paintBox` into
 * pixmaps and keeps them until size, scale, radius or a colour changes.
 */
#include "widgets/Painting.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace velisto {
namespace {

// A pen is centred on its path, so the path moves in by half the width and the radius shrinks
// alike. With width 2, a 40 by 20 box of radius 6 is stroked along 38 by 18 with radius 5, and the
// outer edge keeps radius 6.
void strokeInside(QPainter& painter, const QRectF& box, double radius, const QColor& color, double width)
{
    const double inset = width / 2;
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
}

// A 100 by 20 box asked for radius 30 gets 10, which makes its short ends half circles.
double fittingRadius(const QRectF& box, double radius)
{
    return std::min({radius, box.width() / 2, box.height() / 2});
}

} // namespace

void paintBox(QPainter& painter, const QRectF& box, double radius, const QColor& fill, const QColor& border)
{
    radius = fittingRadius(box, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, radius, radius);
    }
    if (border.alpha() > 0)
        strokeInside(painter, box, radius, border, 1);
    painter.restore();
}

void BoxPicture::paint(QPainter& painter, const QRect& box, double radius, const QColor& fill, const QColor& border)
{
    const double scale = pixelScale(painter);
    // Copied whole, the pictures must cover whole device pixels.
    if (scale != std::floor(scale) || painter.transform().type() > QTransform::TxTranslate) {
        // At a scale of 1.5, or under a transform such as the one `mirror` sets, the box is
        // painted directly and the kept pictures stay untouched.
        paintBox(painter, box, radius, fill, border);
        return;
    }
    const QSize pixels = box.size() * scale;
    // There is one pair of pictures per object, so an object used in turn for two sizes or colours
    // paints them anew on every change.
    if (m_fill.size() != pixels || m_fill.devicePixelRatio() != scale || m_radius != radius || m_fillColor != fill
        || m_borderColor != border) {
        // Ground and line apart, each copy blends as the painter would have blended the shape, to the last bit.
        const auto picture = [&](const QColor& ground, const QColor& line) {
            QPixmap made(pixels);
            made.setDevicePixelRatio(scale);
            made.fill(Qt::transparent);
            QPainter painter(&made);
            paintBox(painter, QRect(QPoint(), box.size()), radius, ground, line);
            return made;
        };
        m_fill = picture(fill, Qt::transparent);
        m_border = picture(Qt::transparent, border);
        m_radius = radius;
        m_fillColor = fill;
        m_borderColor = border;
    }
    if (fill.alpha() > 0)
        painter.drawPixmap(box.topLeft(), m_fill);
    if (border.alpha() > 0)
        painter.drawPixmap(box.topLeft(), m_border);
}

void fillTranslucent(QPainter& painter, const QRect& box, const QColor& color)
{
    // The painter shares out fills of about a hundred device rows and more.
    constexpr int rowsAtOnce = 64;
    // At scale 2 a band is 32 points, thus 64 device rows. At least 1 is needed for the loop to
    // advance.
    const int band = std::max(1, static_cast<int>(rowsAtOnce / pixelScale(painter)));
    // Bands must not overlap, or the translucent colour would blend twice there. `bottom()` is the
    // last row inside, hence the + 1: 70 rows at scale 1 become bands of 64 and 6.
    for (int top = box.top(); top <= box.bottom(); top += band)
        painter.fillRect(QRect(box.left(), top, box.width(), std::min(band, box.bottom() + 1 - top)), color);
}

QColor reactingFill(const QColor& fill, Scheme scheme, bool hovered, bool pressed)
{
    if (!hovered && !pressed)
        return fill;
    return mixed(fill, Palette::text.in(scheme), pressed ? 0.13 : 0.06);
}

void paintKnob(QPainter& painter, const QRectF& box)
{
    constexpr QColor shadow = rgb(0, 46);
    paintBox(painter, box.adjusted(-0.75, -0.5, 0.75, 1), box.height(), shadow);
    paintBox(painter, box, box.height(), Qt::white);
}

void paintSpinner(QPainter& painter, const QRectF& box, int angle, Scheme scheme)
{
    constexpr int stepsPerDegree = 16;
    constexpr int arcDegrees = 110;
    const double thickness = std::max(1.5, box.width() / 10);
    const QRectF ring = box.adjusted(thickness, thickness, -thickness, -thickness);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Palette::track.in(scheme), thickness));
    painter.drawEllipse(ring);
    painter.setPen(QPen(Palette::accent.in(scheme), thickness, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles counterclockwise from three o'clock, so the minus sign makes a growing
    // angle turn clockwise: 90 starts the arc at six o'clock.
    painter.drawArc(ring, -angle * stepsPerDegree, arcDegrees * stepsPerDegree);
    painter.restore();
}

void paintFocusRing(QPainter& painter, const QRectF& box, double radius, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    strokeInside(painter, box, fittingRadius(box, radius), color, 2);
    painter.restore();
}

double pixelScale(const QPainter& painter)
{
    // Needs a painter that has begun painting, since an inactive one has no engine.
    return painter.paintEngine()->paintDevice()->devicePixelRatioF();
}

void mirror(QPainter& painter, int width)
{
    // Together these map x to width - x, so 10 in a width of 100 lands on 90. In the other order
    // everything would land left of the widget.
    painter.translate(width, 0);
    painter.scale(-1, 1);
}

bool showsFocus(const QWidget* widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace velisto
