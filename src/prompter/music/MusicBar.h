#pragma once

#include <QWidget>

namespace velisto {

class Button;
class FassungModel;
class Label;
class Picker;
class PrompterModel;
class Slider;
class Spinner;

/// The music controls of the listening stage: the piece, its two levels, and the ways to a new one.
class MusicBar : public QWidget {
public:
    explicit MusicBar(PrompterModel& model);

private:
    void connectControls();
    void refresh();

    PrompterModel& m_model;
    FassungModel& m_fassung;
    Picker* m_file;
    Slider* m_volume;
    Slider* m_under;
    Spinner* m_spinner;
    Button* m_cancel;
    Button* m_generate;
    Label* m_status;
};

} // namespace velisto
