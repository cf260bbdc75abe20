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

} // namespace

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
    for (auto& [index, line] : m_lines)
        dye(line.picture, m_color);
}

void SegmentView::paint(QPainter& painter, double top, double bottom, double progress)
{
    const auto [first, end] = m_layout.linesBetween(top, bottom);
    m_lines.erase(m_lines.begin(), m_lines.lower_bound(first));
    m_lines.erase(m_lines.lower_bound(end), m_lines.end());
    if (isFading())
        advanceFade();

    painter.drawImage(m_header.position, m_header.picture);
    for (int index = first; index < end; ++index) {
        SectionLayout::Piece& line = m_lines[index];
        if (line.picture.isNull())
            line = m_layout.renderLine(index, m_scale, m_color);
        painter.drawImage(line.position, line.picture);
    }

    QRectF bar = m_layout.progressRect();
    paintBox(painter, bar, bar.height(), Stage::line);
    bar.setWidth(bar.width() * progress);
    paintBox(painter, bar, bar.height(), Palette::accent.in(Scheme::dark));
}

} // namespace velisto
