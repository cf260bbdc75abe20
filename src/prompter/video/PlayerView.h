#pragma once

#include "model/PrompterModel.h"

#include <QWidget>

namespace velisto {

/// The film with a bar of controls below it. In full screen the bar shows only while the pointer moves.
class PlayerView : public QWidget {
    Q_OBJECT

public:
    explicit PlayerView(PrompterModel& model);

protected:
    bool event(QEvent* event) override;

private:
    QWidget* makeControls(PrompterModel& model);
    void toggleFullScreen();

    QWidget* m_controls;
    QTimer m_pointerRests;
};

} // namespace velisto
