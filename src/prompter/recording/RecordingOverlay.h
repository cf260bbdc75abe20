#pragma once

#include <QWidget>

namespace velisto {

class Recorder;

/// The frame and the status chip over the stage. It lets clicks through.
class RecordingOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr int chipHeight = 32;

    explicit RecordingOverlay(const Recorder& recorder);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Chip;

    const Recorder& m_recorder;
    Chip* m_chip;
};

} // namespace velisto
