#include "prompter/stage/SectionLayout.h"

#include "base/Numbers.h"
#include "core/FormatTime.h"
#include "widgets/Painting.h"
#include "widgets/TextLines.h"

#include <QPainter>
#include <QtMath>

#include <span>

namespace velisto {
namespace {

constexpr int padding = Space::xl;
constexpr int spacing = Space::s;
constexpr int headerHeight = 24;
constexpr int progressHeight = 4;
constexpr double lineSpacingShare = 0.22;
constexpr double tagTracking = 1.6;

/// The part that holds ink, and a clear row and column at each side. Drawing the rest would cost much of each frame.
QRect inkedArea(const QImage& picture)
{
    const auto isClear = [&](const QRect& part) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            if (!std::ranges::all_of(std::span(row + part.left(), part.width()), [](QRgb pixel) { return pixel == 0; }))
                return false;
        }
        return true;
    };
    QRect area = picture.rect();
    while (area.height() > 2 && isClear(QRect(area.left(), area.top() + 1, area.width(), 1)))
        area.setTop(area.top() + 1);
    while (area.height() > 2 && isClear(QRect(area.left(), area.bottom() - 1, area.width(), 1)))
        area.setBottom(area.bottom() - 1);
    while (area.width() > 2 && isClear(QRect(area.left() + 1, area.top(), 1, area.height())))
        area.setLeft(area.left() + 1);
    while (area.width() > 2 && isClear(QRect(area.right() - 1, area.top(), 1, area.height())))
        area.setRight(area.right() - 1);
    return area;
}

/// Calls `paint` to draw into `area`, which is given in the section's coordinates.
SectionLayout::Piece render(const QRectF& area, int border, double scale, const std::function<void(QPainter&)>& paint)
{
    const QRect pixels = QRectF(area.topLeft() * scale, area.size() * scale)
                             .toAlignedRect()
                             .marginsAdded(QMargins(border, border, border, border) * scale);
    QImage picture(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.translate(-QPointF(pixels.topLeft()) / scale);
    paint(painter);
    painter.end();
    const QRect inked = inkedArea(picture);
    return {picture.copy(inked), QPointF(pixels.topLeft() + inked.topLeft()) / scale};
}

/// Draws as much of `text` as fits at the left of `room`, and returns where it stands.
QRectF drawFitting(QPainter& painter, const QRectF& room, const QString& text, const QFont& font, const QColor& color)
{
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text.simplified(), Qt::ElideRight, room.width());
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(room, Qt::AlignVCenter | Qt::TextSingleLine, shown);
    return {room.topLeft(), QSizeF(std::ceil(metrics.horizontalAdvance(shown)), room.height())};
}

void drawHeader(QPainter& painter, QRectF room, const Segment& section)
{
    const auto advancePast = [&](const QRectF& drawn) { room.setLeft(drawn.right() + spacing); };
    advancePast(drawFitting(painter, room, formatTime(section.start) + "–" + formatTime(section.ende), Typo::time(),
                            Palette::accent.in(Scheme::dark)));
    QFont tag = Typo::tag();
    tag.setLetterSpacing(QFont::AbsoluteSpacing, tagTracking);
    advancePast(drawFitting(painter, room, section.szene.toUpper(), tag, Stage::upcoming));

    const QMarginsF chipPadding(Space::s, 0, Space::s, 0);
    for (const QString& note : section.hinweise) {
        if (room.width() < Space::xxl)
            break;
        const QRectF chip =
            drawFitting(painter, room - chipPadding, note, Typo::callout(), Stage::upcoming) + chipPadding;
        paintBox(painter, chip, Radius::control, Qt::transparent, Stage::line);
        advancePast(chip);
    }
}

} // namespace

SectionLayout::SectionLayout(const Segment& section, int fontSize, int width)
    : m_section(section)
{
    QFont font = Typo::sized(fontSize, QFont::Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QString text = QString(section.text).remove('\r').replace('\n', QChar::LineSeparator);
    QTextOption wrapping;
    wrapping.setWrapMode(wrapModeFor(text));
    m_text.setFont(font);
    m_text.setTextOption(wrapping);
    m_text.setCacheEnabled(true);
    m_text.setText(text);

    const double lineHeight = std::ceil(QFontMetricsF(font).height());
    const double top = padding + headerHeight + spacing;
    m_linePitch = lineHeight + std::round(lineSpacingShare * fontSize);
    m_text.beginLayout();
    for (QTextLine line = m_text.createLine(); line.isValid(); line = m_text.createLine())
        line.setLineWidth(width);
    m_text.endLayout();
    m_textRect = QRectF(0, top, width, std::max(0, m_text.lineCount() - 1) * m_linePitch + lineHeight);
}

QRectF SectionLayout::progressRect() const
{
    return {0, m_textRect.bottom() + spacing, m_textRect.width(), progressHeight};
}

double SectionLayout::height() const
{
    return progressRect().bottom() + padding;
}

std::pair<int, int> SectionLayout::linesBetween(double top, double bottom) const
{
    const auto lineAt = [this](double y) { return (y - m_textRect.top()) / m_linePitch; };
    return {saturated<int>(clamped(lineAt(top), 0, m_text.lineCount())),
            saturated<int>(clamped(std::ceil(lineAt(bottom)), 0, m_text.lineCount()))};
}

SectionLayout::Piece SectionLayout::renderHeader(double scale) const
{
    const QRectF area(0, padding, m_textRect.width(), headerHeight);
    return render(area, 1, scale, [&](QPainter& painter) { drawHeader(painter, area, m_section); });
}

SectionLayout::Piece SectionLayout::renderLine(int index, double scale, const QColor& color) const
{
    const QTextLine line = m_text.lineAt(index);
    const QPointF origin(0, m_textRect.top() + index * m_linePitch);
    const int overhang = m_text.font().pixelSize() / 16 + 1;
    return render(line.naturalTextRect().translated(origin), overhang, scale, [&](QPainter& painter) {
        painter.setPen(color);
        line.draw(&painter, origin);
    });
}

} // namespace velisto
