/*
 * Lays out the script, paints it as it scrolls and turns clicks into jumps. refresh() lays the
 * sections out again only when text, font size or width change, and reports their frames to the
 * model. Painting and hit testing both derive positions from scriptTop(), so they agree on where a
 * section is. Views exist only for sections in sight and are dropped when the layout or the pixel
 * scale changes.
 */
#include "prompter/stage/ScriptColumn.h"

#include "base/Numbers.h"
#include "core/FormatTime.h"
#include "model/DisplayChoices.h"
#include "widgets/Icon.h"
#include "widgets/Painting.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace velisto {
namespace {

constexpr int sidePadding = Space::xl;
constexpr double leadShare = 0.6; ///< Of the height, above the first section.
constexpr int topFadeHeight = 48;
constexpr int bottomFadeHeight = 72;
constexpr double runUpSeconds = 1;
constexpr std::chrono::milliseconds frameInterval(16);

// The opaque edge may lie above or below the clear one, as at the two ends of the stage, hence
// min() and abs() for the filled area.
void paintFade(QPainter& painter, int width, int opaqueY, int clearY)
{
    QLinearGradient fade(0, opaqueY, 0, clearY);
    fade.setColorAt(0, Stage::background);
    fade.setColorAt(1, faded(Stage::background, 0));
    painter.fillRect(0, std::min(opaqueY, clearY), width, std::abs(clearY - opaqueY), fade);
}

void paintReadingLine(QPainter& painter, int width, int y)
{
    constexpr double lineOpacity = 0.6;
    constexpr int pointer = 18;
    const QColor accent = Palette::accent.in(Scheme::dark);
    painter.fillRect(0, y - 1, width, 2, faded(accent, lineOpacity));
    paintIcon(painter, Icon::pointerRight, QRect(0, y - pointer / 2, pointer, pointer), accent);
    paintIcon(painter, Icon::pointerLeft, QRect(width - pointer, y - pointer / 2, pointer, pointer), accent);
}

} // namespace

ScriptColumn::ScriptColumn(PrompterModel& model)
    : m_model(model)
{
    setAccessibleName("Sprechertext");
    // Promises Qt that the whole area is painted, which the background fill in paintEvent() must
    // keep true.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_nextFadeStep.setSingleShot(true);
    m_nextFadeStep.callOnTimeout(this, qOverload<>(&QWidget::update));
    observe({&model, &model.clock}, this, [this] { refresh(); });
}

void ScriptColumn::refresh()
{
    if (!isVisible())
        return;
    const double fontSize = clamped(m_model.fontSize(), DisplayChoices::smallestFont, DisplayChoices::largestFont);
    const Setting wanted{m_model.segments(), rounded<int>(fontSize), std::max(1, width() - 2 * sidePadding)};
    // Stores the new setting and compares the old one with it, so an unchanged script is not laid
    // out again when only the clock moves.
    const bool outdated = std::exchange(m_setting, wanted) != wanted;
    if (outdated)
        layOut();
    // The model empties `frames` also when a script is replaced by one that lays out the same.
    if (outdated || m_model.stageHeight != height() || m_model.frames.size() != m_frames.size())
        reportFrames();
    update();
}

void ScriptColumn::layOut()
{
    // The views hold the old text, size and width, and their indexes may now mean other sections,
    // so they go together with the frames.
    m_inView.clear();
    m_frames.clear();
    double top = 0;
    for (const Segment& section : std::as_const(m_setting.sections)) {
        const SectionLayout layout(section, m_setting.fontSize, m_setting.width);
        m_frames.append({.seg = QRectF(sidePadding, top, m_setting.width, layout.height()),
                         .text = layout.textRect().translated(sidePadding, top)});
        top += layout.height();
    }
}

void ScriptColumn::reportFrames()
{
    // m_frames start at 0, while the model gets them shifted to where they stand at scroll
    // position 0. The lead depends on the height, so a new height needs a new report but no new
    // layout.
    const double lead = leadShare * height();
    SegFrames frames;
    for (const SegFrame& frame : std::as_const(m_frames))
        frames.insert(frames.size(), {frame.seg.translated(0, lead), frame.text.translated(0, lead)});
    m_model.frames = frames;
    m_model.stageHeight = height();
}

double ScriptColumn::scriptTop() const
{
    // With height 1000 and scroll position 250, the script starts at 600 - 250 = 350. When paused
    // at a pixel ratio of 2, a top of 350.3 becomes round(700.6) / 2 = 350.5.
    const double top = leadShare * height() - m_model.clock.scrollY();
    // Text that stands still is sharpest on whole pixels.
    return m_model.playing() ? top : std::round(top * devicePixelRatioF()) / devicePixelRatioF();
}

QRectF ScriptColumn::sectionRect(qsizetype index) const
{
    return m_frames.at(index).seg.translated(0, scriptTop());
}

qsizetype ScriptColumn::firstSectionBelow(double y) const
{
    const auto bottom = [](const SegFrame& frame) { return frame.seg.bottom(); };
    // A binary search, which relies on the bottoms being in ascending order. For heights 100 and
    // 50 with the script at 0, y = 99 gives 0, y = 100 gives 1 and y = 150 gives 2, the number of
    // sections, meaning none.
    return std::ranges::upper_bound(m_frames, y - scriptTop(), {}, bottom) - m_frames.begin();
}

std::optional<qsizetype> ScriptColumn::sectionAt(double y) const
{
    const qsizetype index = firstSectionBelow(y);
    // The top is checked too, because above the script the search returns the first section
    // although y does not touch it.
    return index < m_frames.size() && sectionRect(index).top() <= y ? std::optional(index) : std::nullopt;
}

AccessibleItem ScriptColumn::accessibleItem(int index) const
{
    const Segment& section = sections().at(index);
    const SegState state = m_model.state(index);
    const QString unfinished = state == SegState::current ? "dran" : "kommt";
    return {.role = QAccessible::Button,
            .name = "Abschnitt " + section.szene + ", " + formatTime(section.start) + " bis " + formatTime(section.ende)
                    + ": " + section.text,
            .value = state == SegState::done ? "gelesen" : unfinished,
            .description = section.hinweise.join(", "),
            .rect = sectionRect(index).toRect(),
            .actions = {{QAccessibleActionInterface::pressAction(), [this, index] { goToSection(index); }}}};
}

void ScriptColumn::goToSection(qsizetype index) const
{
    // Starts one second early: a section at 12.5 seeks to 11.5, one at 0.4 to 0.
    m_model.seek(std::max(0.0, sections().at(index).start - runUpSeconds));
}

void ScriptColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Stage::background);
    paintSections(painter);
    // On a low stage the fades shrink, or they would dim the very line that is being read.
    const double share = std::min(1.0, height() / (2.0 * (topFadeHeight + bottomFadeHeight)));
    // The fades are painted over the sections and the reading line over both. From a height of 240
    // they have full size; at 120 the share is 0.5 and they shrink to 24 and 36.
    paintFade(painter, width(), 0, qRound(share * topFadeHeight));
    paintFade(painter, width(), height(), height() - qRound(share * bottomFadeHeight));
    paintReadingLine(painter, width(), qRound(Reading::lineShare * height()));
}

void ScriptColumn::paintSections(QPainter& painter)
{
    const double scale = pixelScale(painter);
    if (std::exchange(m_scaleInView, scale) != scale)
        m_inView.clear();
    const qsizetype first = firstSectionBelow(0);
    // The section that crosses the lower edge still counts, hence + 1 for an exclusive end. With
    // 10 sections, a result of 3 gives 4, while 10 would give 11 and is cut to 10.
    const qsizetype end = std::min(firstSectionBelow(height()) + 1, m_frames.size());
    std::erase_if(m_inView, [&](const auto& entry) { return entry.first < first || entry.first >= end; });

    for (qsizetype index = first; index < end; ++index) {
        const SegState state = m_model.state(index);
        // Builds a view only if none is kept for this index. A kept view ignores these arguments,
        // so its state is set separately below.
        SegmentView& view =
            m_inView.try_emplace(index, sections().at(index), m_setting.fontSize, m_setting.width, scale, state)
                .first->second;
        const double top = sectionRect(index).top();
        painter.save();
        // Mirrored, the origin moves to the right padding and x runs leftwards, so the section
        // covers the same area.
        painter.translate(m_model.mirror() ? width() - sidePadding : sidePadding, top);
        painter.scale(m_model.mirror() ? -1 : 1, 1);
        view.setState(state);
        // Passes the visible part in the section's own coordinates: with top at -30 and height 600
        // it reaches from 30 to 630.
        view.paint(painter, -top, height() - top, m_model.progress(index));
        painter.restore();
        // The single-shot timer triggers the next repaint only while a fade runs. Several fading
        // sections just restart the same timer.
        if (view.isFading())
            m_nextFadeStep.start(frameInterval);
    }
}

void ScriptColumn::mousePressEvent(QMouseEvent* event)
{
    m_pressedAt = event->globalPosition();
    event->ignore(); // A drag moves the window.
}

void ScriptColumn::mouseReleaseEvent(QMouseEvent* event)
{
    // Measured in global coordinates, because a window that moves along with the pointer would
    // leave the local position almost unchanged.
    const bool dragged = (event->globalPosition() - m_pressedAt).manhattanLength() >= QApplication::startDragDistance();
    const std::optional<qsizetype> index = sectionAt(event->position().y());
    if (event->button() == Qt::LeftButton && !dragged && index)
        goToSection(*index);
}

} // namespace velisto
