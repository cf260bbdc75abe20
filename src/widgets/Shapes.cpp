/*
 * Paints plain shapes from palette tones that are looked up at paint time. `Card` does the
 * painting for `Surface`, `Hairline` and `Dot`, which differ only in the radius, border and size
 * they hand it. `Spinner` stands apart: its animation supplies the angle, and showing or hiding
 * the widget starts or stops it.
 */
#include "widgets/Shapes.h"

#include "widgets/Painting.h"

#include <QPainter>

namespace velisto {

Card::Card(QLayout* content, Tone fill, Tone border, int radius)
    : m_fill(fill)
    , m_border(border)
    , m_radius(radius)
{
    if (content)
        setLayout(content);
}

void Card::setFill(Tone fill)
{
    // `exchange` returns the old tone, so setting the same one again causes no repaint.
    if (std::exchange(m_fill, fill) != fill)
        update();
}

void Card::setBorder(Tone border)
{
    if (std::exchange(m_border, border) != border)
        update();
}

void Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // With a radius of 0 the border tone is not used: the fill alone covers the widget.
    if (m_radius == 0)
        painter.fillRect(rect(), m_fill.on(this));
    else
        paintBox(painter, rect(), m_radius, m_fill.on(this), m_border.on(this));
}

Surface::Surface(QLayout* content, Tone fill)
    : Card(content, fill, Palette::clear, 0)
{}

Hairline::Hairline(Qt::Orientation orientation, Tone tone)
    : Surface(nullptr, tone)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
}

Dot::Dot(Tone tone, int size)
    : Card(nullptr, tone, Palette::clear, size)
{
    setFixedSize(size, size);
}

Spinner::Spinner(int size)
{
    setFixedSize(size, size);
    m_turn.setStartValue(0);
    m_turn.setEndValue(360);
    m_turn.setDuration(millisecondsPerSpinnerTurn);
    // -1 repeats the turn until `stop`, which `hideEvent` calls.
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSpinner(painter, rect(), m_turn.currentValue().toInt(), schemeOf(palette()));
}

} // namespace velisto
