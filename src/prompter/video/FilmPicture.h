#pragma once

#include "platform/media/Player.h"

#include <QPointer>
#include <QWidget>

namespace velisto {

/// A player's picture, as large as fits. The player decodes pictures only while one of these is on the screen.
class FilmPicture : public QWidget {
    Q_OBJECT

public:
    /// `backdrop` fills what the picture leaves free.
    explicit FilmPicture(const QColor& backdrop);

    void setPlayer(Player* player);
    void setMirrored(bool mirrored);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override { watch(); }
    void showEvent(QShowEvent*) override { watch(); }
    void hideEvent(QHideEvent*) override { watch(); }

    bool hasPicture() const { return m_player && !m_player->picture().isNull(); }

private:
    void watch();

    QColor m_backdrop;
    QPointer<Player> m_player;
    bool m_mirrored = false;
};

} // namespace velisto
