#pragma once

#include "widgets/Shapes.h"

namespace velisto {

class Button;
class IconLabel;
class Label;
class PrompterModel;
class Toggle;

/// Where the speaker hears the whole narration under the film, works on it section by section, and exports it.
class ListenStage : public Surface {
    Q_OBJECT

public:
    explicit ListenStage(PrompterModel& model);

private:
    QWidget* controls();
    QWidget* banner();
    QWidget* statusLine();
    void refresh();

    PrompterModel& m_model;

    Toggle* m_filmSound = nullptr;
    Toggle* m_withHead = nullptr;
    Button* m_exportVoice = nullptr;
    Button* m_exportFilm = nullptr;

    QWidget* m_banner = nullptr;
    IconLabel* m_blocker = nullptr;

    QWidget* m_statusLine = nullptr;
    Spinner* m_spinner = nullptr;
    Label* m_status = nullptr;
};

} // namespace velisto
