#pragma once

#include "model/PrompterModel.h"
#include "prompter/video/FilmPicture.h"
#include "prompter/video/HeadPreview.h"

namespace velisto {

/// The video panel above the stage: the film in a rounded frame, with the sound button and the film time on it.
class StageVideo : public QWidget {
    Q_OBJECT

public:
    explicit StageVideo(PrompterModel& model);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void place();
    bool badgesTop() const;

    PrompterModel& m_model;
    FilmPicture* m_picture;
    QWidget* m_assembling;
    HeadPreview* m_head;
    QWidget* m_sound;
    QWidget* m_time;
};

} // namespace velisto
