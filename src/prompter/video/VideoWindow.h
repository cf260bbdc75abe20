#pragma once

#include "model/PrompterModel.h"
#include "widgets/Button.h"
#include "widgets/Shapes.h"

namespace velisto {

/// The film in a window of its own. It opens by itself when there is a new film that is not shown in the stage, and
/// closes when the film moves into the stage.
class VideoWindow : public Surface {
    Q_OBJECT

public:
    explicit VideoWindow(PrompterModel& model);

    /// Or brings it to the front.
    void open();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void followFilm();

    PrompterModel& m_model;
    Button* m_choose;
    QWidget* m_empty;
    QWidget* m_player;

    // What `followFilm` saw last. As the start, they make a film that is already there count as new.
    QString m_lastFilm;
    bool m_wasInStage = true;
};

} // namespace velisto
