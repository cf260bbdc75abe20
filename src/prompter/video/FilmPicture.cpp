/*
 * Paints a player's current picture centred on a backdrop and tells the player what size is
 * wanted. watch() reports that size in device pixels, or an empty one while hidden, and has to run
 * whenever the player, the size or the visibility changes.
 */
#include "prompter/video/FilmPicture.h"

#include "widgets/Painting.h"

#include <QPainter>

namespace velisto {

FilmPicture::FilmPicture(const QColor& backdrop)
    : m_backdrop(backdrop)
{
    setAccessibleName("Video");
    // Qt no longer clears the background, so paintEvent() must fill the whole widget even without
    // a picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FilmPicture::setPlayer(Player* player)
{
    if (player == m_player)
        return;
    if (m_player) {
        // The old player is released first; otherwise it would go on serving this widget.
        m_player->watch(this, {});
        m_player->disconnect(this);
    }
    m_player = player;
    if (player)
        connect(player, &Player::pictureChanged, this, qOverload<>(&QWidget::update));
    watch();
    update();
}

void FilmPicture::setMirrored(bool mirrored)
{
    if (std::exchange(m_mirrored, mirrored) != mirrored)
        update();
}

void FilmPicture::watch()
{
    if (m_player)
        m_player->watch(this, isVisible() ? size() * devicePixelRatioF() : QSize());
}

void FilmPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backdrop);
    if (!hasPicture())
        return;

    // In device pixels. A picture that was decoded for this room is only copied, even if rounding left a pixel over.
    const QImage& picture = m_player->picture();
    const double scale = devicePixelRatioF();
    const QSize room = size() * scale;
    const QSize fitted = picture.size().scaled(room, Qt::KeepAspectRatio);
    // A picture 1280 wide is copied unscaled if the room asks for 1278 to 1282, and scaled
    // smoothly beyond that.
    const bool fits = std::abs(fitted.width() - picture.width()) <= 2;
    const QSize shown = fits ? picture.size() : fitted;
    // Halved as whole device pixels before scaling back, so that the copy starts on a pixel's
    // edge: 201 spare pixels give 100, which is 50 at a scale of 2.
    const QPointF corner((room.width() - shown.width()) / 2 / scale, (room.height() - shown.height()) / 2 / scale);
    if (m_mirrored)
        mirror(painter, width());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !fits);
    painter.drawImage(QRectF(corner, QSizeF(shown) / scale), picture);
}

} // namespace velisto
