#pragma once

#include <QWidget>

class QScrollArea;

namespace velisto {

class PrompterModel;

/// The settings window. Every control writes its setting at once, and the window is as high as the tab on show.
class SettingsView : public QWidget {
public:
    explicit SettingsView(PrompterModel& model, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    PrompterModel& m_model;
    QList<QScrollArea*> m_tabs; ///< In the order of `SettingsTab`.
};

} // namespace velisto
