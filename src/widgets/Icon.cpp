/*
 * Turns SVG files from the resources into pixmaps of a given size and colour. `paintIcon` and the
 * icon engine behind `themedIcon` both end in `rendered`, which asks QPixmapCache before it parses
 * a file. That cache serves the whole application and may be used only from the main thread. The
 * engine looks up its colour when it is asked to draw, so an icon need not be made again when the
 * palette changes.
 */
#include "widgets/Icon.h"

#include "widgets/Painting.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace velisto {
namespace {

/// The build compiles in exactly the Phosphor files that are named here (Icons.cmake).
const char* fileOf(Icon icon)
{
    // clang-format off
    switch (icon) {
    // The folder is the weight, and bold and fill files repeat it at the end of their names.
    // Without a default branch, a compiler that checks switches can report an enumerator that has
    // no file; at run time it would reach Q_UNREACHABLE, which is undefined behaviour.
    case Icon::arrowDown:      return "regular/arrow-down.svg";
    case Icon::arrowLeft:      return "regular/arrow-left.svg";
    case Icon::arrowRight:     return "regular/arrow-right.svg";
    case Icon::arrowUp:        return "regular/arrow-up.svg";
    case Icon::camera:         return "regular/video-camera.svg";
    case Icon::check:          return "regular/check.svg";
    case Icon::chevronDown:    return "bold/caret-down-bold.svg";
    case Icon::chevronRight:   return "bold/caret-right-bold.svg";
    case Icon::chevronUp:      return "bold/caret-up-bold.svg";
    case Icon::circle:         return "regular/circle.svg";
    case Icon::clock:          return "regular/clock.svg";
    case Icon::close:          return "regular/x.svg";
    case Icon::cloud:          return "regular/cloud-arrow-up.svg";
    case Icon::computer:       return "regular/laptop.svg";
    case Icon::done:           return "fill/check-circle-fill.svg";
    case Icon::file:           return "regular/file.svg";
    case Icon::film:           return "regular/film-strip.svg";
    case Icon::films:          return "regular/film-slate.svg";
    case Icon::folder:         return "regular/folder.svg";
    case Icon::fullScreen:     return "regular/corners-out.svg";
    case Icon::grid:           return "regular/squares-four.svg";
    case Icon::headphones:     return "regular/headphones.svg";
    case Icon::info:           return "fill/info-fill.svg";
    case Icon::list:           return "regular/list-bullets.svg";
    case Icon::lock:           return "regular/lock-simple.svg";
    case Icon::locked:         return "fill/lock-fill.svg";
    case Icon::microphone:     return "regular/microphone.svg";
    case Icon::microphoneOff:  return "fill/microphone-slash-fill.svg";
    case Icon::microphoneOn:   return "fill/microphone-fill.svg";
    case Icon::more:           return "regular/dots-three-circle.svg";
    case Icon::newFolder:      return "regular/folder-plus.svg";
    case Icon::pause:          return "fill/pause-fill.svg";
    case Icon::paused:         return "fill/pause-circle-fill.svg";
    case Icon::pencil:         return "regular/pencil-simple.svg";
    case Icon::person:         return "regular/user-circle.svg";
    case Icon::play:           return "fill/play-fill.svg";
    case Icon::plus:           return "regular/plus.svg";
    case Icon::pointerLeft:    return "fill/caret-left-fill.svg";
    case Icon::pointerRight:   return "fill/caret-right-fill.svg";
    case Icon::problem:        return "regular/warning-circle.svg";
    case Icon::record:         return "regular/record.svg";
    case Icon::recording:      return "fill/record-fill.svg";
    case Icon::refresh:        return "regular/arrows-clockwise.svg";
    case Icon::repeat:         return "regular/arrow-counter-clockwise.svg";
    case Icon::rewind:         return "fill/skip-back-fill.svg";
    case Icon::script:         return "regular/text-align-left.svg";
    case Icon::setEnd:         return "regular/arrow-line-up.svg";
    case Icon::setStart:       return "regular/arrow-line-down.svg";
    case Icon::settings:       return "regular/gear.svg";
    case Icon::sidebar:        return "regular/sidebar-simple.svg";
    case Icon::skipBack:       return "regular/clock-counter-clockwise.svg";
    case Icon::skipForward:    return "regular/clock-clockwise.svg";
    case Icon::soundOff:       return "fill/speaker-slash-fill.svg";
    case Icon::soundOn:        return "fill/speaker-high-fill.svg";
    case Icon::sparkles:       return "regular/sparkle.svg";
    case Icon::speaking:       return "regular/user-sound.svg";
    case Icon::stop:           return "fill/stop-fill.svg";
    case Icon::stopRecording:  return "fill/stop-circle-fill.svg";
    case Icon::textSize:       return "regular/text-aa.svg";
    case Icon::tick:           return "bold/check-bold.svg";
    case Icon::trash:          return "regular/trash.svg";
    case Icon::warning:        return "fill/warning-fill.svg";
    case Icon::waveform:       return "regular/waveform.svg";
    }
    // clang-format on
    Q_UNREACHABLE();
}

// `pixels` is the side of the square in device pixels; zero or less gives a null pixmap.
QPixmap rendered(Icon icon, int pixels, const QColor& color)
{
    // Whatever changes the picture must be part of the key. The colour counts with its alpha:
    // `arrowLeft` at 32 pixels in opaque black is "icon 1 32 4278190080".
    const QString key = QString("icon %1 %2 %3").arg(static_cast<int>(icon)).arg(pixels).arg(color.rgba());
    QPixmap pixmap;
    if (pixels <= 0 || QPixmapCache::find(key, &pixmap))
        return pixmap;

    QFile file(QString(":/icons/") + fileOf(icon));
    file.open(QIODevice::ReadOnly);
    // The colour is put into the SVG's text before parsing. `name` gives only #rrggbb, so the
    // alpha follows as the painter's opacity: red with alpha 128 becomes #ff0000 at about 0.5.
    QSvgRenderer drawing(file.readAll().replace("currentColor", color.name().toLatin1()));
    pixmap = QPixmap(pixels, pixels);
    // A new pixmap has undefined content, which would show around the shape.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setOpacity(color.alphaF());
    if (icon == Icon::sidebar) // Ours is at the right.
        mirror(painter, pixels);
    drawing.render(&painter);
    // Painting ends first, because a pixmap copied while it is being painted on is duplicated
    // rather than shared.
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

class ThemedIconEngine : public QIconEngine {
public:
    ThemedIconEngine(Icon icon, Tone tone)
        : m_icon(icon)
        , m_tone(tone)
    {}

    QIconEngine* clone() const override { return new ThemedIconEngine(m_icon, m_tone); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        paintIcon(*painter, m_icon, rect, colorFor(mode));
    }

    // The smaller side counts: a request for 24 x 16 gets 16 x 16 pixels.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return rendered(m_icon, std::min(size.width(), size.height()), colorFor(mode));
    }

private:
    // Normal and Active both take the icon's own tone. The cache key holds the resulting colour,
    // so after a change of scheme no pixmap in the old colour comes back.
    QColor colorFor(QIcon::Mode mode) const
    {
        if (mode == QIcon::Selected)
            return Palette::onRecord.in(QApplication::palette());
        return (mode == QIcon::Disabled ? Palette::disabled : m_tone).in(QApplication::palette());
    }

    Icon m_icon;
    Tone m_tone;
};

} // namespace

// Size and corner are rounded in device pixels and then divided by the scale again, so that the
// pixmap is not resampled. At a scale of 1.25, a 16 x 16 box at (1, 1) gives 20 pixels; its
// corner, 9 * 1.25 - 10 = 1.25, is rounded to 1, and drawing starts at 0.8.
void paintIcon(QPainter& painter, Icon icon, const QRectF& box, const QColor& color)
{
    const double scale = pixelScale(painter);
    const int pixels = qRound(std::min(box.width(), box.height()) * scale);
    const QPoint corner = (box.center() * scale - QPointF(pixels, pixels) / 2).toPoint();
    // The target is in the painter's units, the source in pixels. An empty box leads to a null
    // pixmap, which draws nothing.
    painter.drawPixmap(QRectF(QPointF(corner) / scale, QSizeF(pixels, pixels) / scale), rendered(icon, pixels, color),
                       QRectF(0, 0, pixels, pixels));
}

QIcon themedIcon(Icon icon, Tone tone)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new ThemedIconEngine(icon, tone));
}

} // namespace velisto
