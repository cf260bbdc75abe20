#pragma once

#include "model/PrompterModel.h"

#include <QAbstractButton>

// The two badges on the video panel. Both follow the size of their font, and are mirrored with the stage.
namespace velisto {

class FilmTimeBadge : public QWidget {
    Q_OBJECT

public:
    explicit FilmTimeBadge(const PrompterModel& model);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PrompterModel& m_model;
    QString m_text;
};

class VideoSoundButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit VideoSoundButton(PrompterModel& model);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PrompterModel& m_model;
};

} // namespace velisto
