#include "prompter/stage/SegmentView.h"

#include "widgets/Painting.h"

#include <QPainter>

namespace velisto {
namespace {

QColor colorOf(SegState state)
{
    switch (state) {
    case SegState::upcoming:
        return Stage::upcoming;
    case SegState::current:
        return Stage::text;
    case SegState::done:
        return Stage::done;
    }
    Q_UNREACHABLE();
}

void dye(QImage& picture, const QColor& color)
{
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), color);
}

/// Draws an opaque picture at `position`, also between whole pixels, where each row mixes with the one above as under a
/// smooth transform. Two plain copies do that in a fraction of the time. The first and last rows show only background.
void drawBetweenPixels(QPainter& painter, QPointF position, const QImage& picture)
{
    const double pixel = 1 / painter.deviceTransform().m22();
    const double y = painter.deviceTransform().map(position).y();
    const double below = y - std::floor(y); // Of the pixel under the whole one above.
    position.ry() -= below * pixel;
    painter.drawImage(position, picture);
    if (below > 0) {
        painter.save();
        painter.setOpacity(below);
        painter.drawImage(position + QPointF(0, pixel), picture);
        painter.restore();
    }
}

} // namespace

SegmentView::Shown::Shown(SectionLayout::Piece piece)
    : piece(std::move(piece))
    , onStage(this->piece.picture.size(), QImage::Format_RGB32)
{
    onStage.setDevicePixelRatio(this->piece.picture.devicePixelRatio());
    onStage.fill(Stage::background);
    QPainter(&onStage).drawImage(0, 0, this->piece.picture);
}

SegmentView::SegmentView(const Segment& section, int fontSize, int width, double scale, SegState state)
    : m_layout(section, fontSize, width)
    , m_scale(scale)
    , m_header(m_layout.renderHeader(scale))
    , m_color(colorOf(state))
    , m_target(m_color)
{}

void SegmentView::setState(SegState state)
{
    if (colorOf(state) == m_target)
        return;
    m_target = colorOf(state);
    m_fadeFrom = m_color;
    m_fade.start();
}

void SegmentView::advanceFade()
{
    const double elapsed = std::min(1.0, static_cast<double>(m_fade.elapsed()) / Motion::ui.milliseconds);
    m_color = mixed(m_fadeFrom, m_target, QEasingCurve(Motion::ui.easing).valueForProgress(elapsed));
    for (auto& [index, line] : m_lines) {
        dye(line.piece.picture, m_color);
        line = Shown(std::move(line.piece));
    }
}

void SegmentView::paint(QPainter& painter, double top, double bottom, double progress)
{
    const auto [first, end] = m_layout.linesBetween(top, bottom);
    m_lines.erase(m_lines.begin(), m_lines.lower_bound(first));
    m_lines.erase(m_lines.lower_bound(end), m_lines.end());
    if (isFading())
        advanceFade();

    drawBetweenPixels(painter, m_header.piece.position, m_header.onStage);
    for (int index = first; index < end; ++index) {
        auto line = m_lines.find(index);
        if (line == m_lines.end())
            line = m_lines.try_emplace(index, m_layout.renderLine(index, m_scale, m_color)).first;
        drawBetweenPixels(painter, line->second.piece.position, line->second.onStage);
    }

    QRectF bar = m_layout.progressRect();
    paintBox(painter, bar, bar.height(), Stage::line);
    bar.setWidth(bar.width() * progress);
    paintBox(painter, bar, bar.height(), Palette::accent.in(Scheme::dark));
}

} // namespace velisto
