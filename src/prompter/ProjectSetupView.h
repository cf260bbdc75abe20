#pragma once

#include <QWidget>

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

private:
    SetupRow* makeVideoRow();
    SetupRow* makeScriptRow();
    void refresh();

    PrompterModel& m_model;
    Label* m_hint;
    Button* m_chooseVideo = nullptr;
    Button* m_otherVideo = nullptr;
    Button* m_removeVideo = nullptr;
    Button* m_removeScript = nullptr;
    SetupRow* m_video;
    SetupRow* m_script;
    Button* m_goOn;
};

} // namespace velisto
