#pragma once

#include "widgets/Design.h"

#include <QVariantAnimation>
#include <QWidget>

namespace velisto {

class Recorder;

/// The bar that shows how loud the microphone is. It is empty and pale while the microphone is off.
class LevelMeter : public QWidget {
    Q_OBJECT

public:
    LevelMeter(const Recorder& recorder, int width, Tone track = Stage::line);

    /// What a screen reader says of it.
    QString spokenValue() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double level() const;
    void refresh();

    const Recorder& m_recorder;
    Tone m_track;
    QVariantAnimation m_fill; ///< Glides to the level.
};

} // namespace velisto
