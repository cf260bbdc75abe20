#pragma once

#include <QWidget>

namespace velisto {

class Button;
class LevelMeter;
class PrompterModel;

/// The toolbar's recording controls: start and stop, the repeat of a section, and the level.
class RecordButton : public QWidget {
    Q_OBJECT

public:
    explicit RecordButton(PrompterModel& model);

private:
    void refresh();

    PrompterModel& m_model;
    Button* m_record;
    Button* m_repeat;
    LevelMeter* m_meter;
};

} // namespace velisto
