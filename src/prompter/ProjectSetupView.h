#pragma once

#include <QWidget>

class QBoxLayout;
class QScrollArea;

namespace velisto {

class Button;
class Label;
class PrompterModel;
class SetupRow;

/// Stands on the stage until the open project has a script and either a film or the decision to do without one.
class ProjectSetupView : public QWidget {
    Q_OBJECT

public:
    explicit ProjectSetupView(PrompterModel& model);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SetupRow* makeVideoRow();
    SetupRow* makeScriptRow();
    void refresh();
    void showNextStep();

    PrompterModel& m_model;
    Label* m_hint;
    Button* m_chooseVideo = nullptr;
    Button* m_otherVideo = nullptr;
    Button* m_removeVideo = nullptr;
    Button* m_removeScript = nullptr;
    SetupRow* m_video;
    SetupRow* m_script;
    Button* m_goOn;
    QBoxLayout* m_content = nullptr;
    QScrollArea* m_scroller = nullptr;
    QWidget* m_nextStep = nullptr;
};

} // namespace velisto
