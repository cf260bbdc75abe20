#pragma once

#include "model/PrompterModel.h"

#include <QMainWindow>

class QSplitter;

namespace velisto {

class IconLabel;
class StageNote;
class StageSplit;
class ViewSlot;

/// The main window. It decides from the model's state what fills it, and keeps no state of its own.
class PrompterView : public QMainWindow {
    Q_OBJECT

public:
    explicit PrompterView(PrompterModel& model);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    /// Escape, like a click on the stage, takes the keyboard from a control, so that Space runs the film again.
    void keyPressEvent(QKeyEvent* event) override;
    /// Tab goes through the window from top to bottom: toolbar, video and stage, take list, the bars below.
    bool focusNextPrevChild(bool next) override;

private:
    /// Tries the take book once more; if it still fails, asks whether to quit all the same.
    bool canLoseUnsavedBook();
    QWidget* makeStageSplit();
    QWidget* makeInspector(QWidget* content);

    void refresh();
    void refreshStage();
    void refreshRecorder();
    void refreshInspector();
    void refreshWindow();
    bool showsStageVideo() const;

    PrompterModel& m_model;
    QWidget* m_toolbar;
    ViewSlot* m_stage;   ///< The editor, the Lektorat, or the stage of the mode.
    ViewSlot* m_overlay; ///< Over the stage, while the recorder runs.
    StageNote* m_notice;
    IconLabel* m_message;
    QWidget* m_messageBar = nullptr;
    StageSplit* m_split = nullptr;
    ViewSlot* m_microphoneBar;
    ViewSlot* m_timeline;
    ViewSlot* m_takes;
    QSplitter* m_inspector = nullptr;

    std::optional<QPointF> m_grabbedAt; ///< Where the background was pressed, until that becomes a drag.
};

} // namespace velisto
