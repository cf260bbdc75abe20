#pragma once

#include "model/PrompterModel.h"
#include "widgets/SegmentedControl.h"
#include "widgets/Shapes.h"

namespace velisto {

/// The transport at the left, the mode in the middle, recording, editing and display at the right.
/// In a narrow window the middle shows only its icons.
class PrompterToolbar : public Surface {
    Q_OBJECT

public:
    explicit PrompterToolbar(PrompterModel& model);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLayout* makeTransport();
    QLayout* makeModes();
    QLayout* makeActions();
    Button* makeDisplayMenu();
    void refresh();
    void refreshPlayButton();

    PrompterModel& m_model;
    QWidget* m_transport = nullptr;
    Button* m_play = nullptr;
    SegmentedControl* m_mode = nullptr;
    Button* m_listen = nullptr;
    QWidget* m_record = nullptr;
    Button* m_edit = nullptr;
    Button* m_takes = nullptr;
};

} // namespace velisto
