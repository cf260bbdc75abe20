/*
 * Paints the film time and the sound button as badges whose sizes derive from their own font, so
 * setting another font is enough to scale them. Both start painting through `beginBadge`. The time
 * badge takes its text from the clock and repaints on model changes; the button shows the muted
 * state and toggles it.
 */
#include "prompter/video/VideoBadges.h"

#include "core/FormatTime.h"
#include "widgets/Icon.h"
#include "widgets/Painting.h"
#include "widgets/PlainText.h"

#include <QPainter>

namespace velisto {
namespace {

QSize badgeSize(const QWidget& badge, int contentWidth)
{
    // A font of 18 pixels gives 12 on each side. The font must be set in pixels, as Qt reports -1
    // for one set in points.
    const int padding = badge.font().pixelSize() * 2 / 3;
    return {contentWidth + 2 * padding, badge.fontMetrics().height() + 2 * Space::xs};
}

// The box is symmetric and is painted first; whatever the caller paints afterwards comes out
// mirrored.
void beginBadge(QPainter& painter, const QWidget& badge, bool mirrored)
{
    paintBox(painter, badge.rect(), Radius::panel, Stage::scrim);
    if (mirrored)
        mirror(painter, badge.width());
}

} // namespace

FilmTimeBadge::FilmTimeBadge(const PrompterModel& model)
    : m_model(model)
{
    // Clicks and drags go through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    observe({&model}, this, [this] { update(); });
    observe({&model.clock}, this, [this] {
        const QString before = std::exchange(m_text, formatTime(m_model.clock.time(), true));
        // A tick that leaves the text as it was costs no repaint.
        if (m_text == before)
            return;
        // Only a different number of characters asks for a new layout, so the badge keeps its
        // place while the digits change.
        if (m_text.size() != before.size())
            updateGeometry();
        setAccessibleName("Filmzeit " + formatTime(m_model.clock.time()));
        update();
    });
}

QSize FilmTimeBadge::sizeHint() const
{
    return badgeSize(*this, fontMetrics().horizontalAdvance(m_text));
}

void FilmTimeBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    beginBadge(painter, *this, m_model.mirror());
    painter.setPen(Stage::text);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

VideoSoundButton::VideoSoundButton(PrompterModel& model)
    : m_model(model)
{
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [&model] { model.videoMuted.toggle(); });
    observe({&model}, this, [this] {
        const bool muted = m_model.videoMuted();
        // Names what a click will do, not the present state: muted sound reads "Videoton an".
        setAccessibleName(QString("Videoton") + (muted ? " an" : " aus"));
        setHelp(this,
                muted ? "Videoton einschalten" : "Videoton ausschalten, damit der Filmton nicht ins Mikrofon geht");
        update();
    });
}

QSize VideoSoundButton::sizeHint() const
{
    return badgeSize(*this, font().pixelSize());
}

void VideoSoundButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    beginBadge(painter, *this, m_model.mirror());
    // Leaves the icon as high as the font: a height of 26 and a font of 14 give an inset of 6.
    const int inset = (height() - font().pixelSize()) / 2;
    paintIcon(painter, m_model.videoMuted() ? Icon::soundOff : Icon::soundOn, rect().adjusted(0, inset, 0, -inset),
              isDown() ? Stage::upcoming : Stage::text);
    if (showsFocus(this))
        paintFocusRing(painter, rect(), Radius::panel, Palette::accent.on(this));
}

} // namespace velisto
