#pragma once

#include "model/PrompterModel.h"
#include "prompter/stage/SegmentView.h"
#include "widgets/AccessibleContent.h"

#include <QWidget>

namespace velisto {

/// The script as one tall column that moves past the reading line. It tells the model where the sections lie and
/// shows the scroll offset that the tick derives from that. A frame costs the same for any length of script.
class ScriptColumn : public QWidget, public AccessibleContent {
    Q_OBJECT

public:
    explicit ScriptColumn(PrompterModel& model);

    int accessibleItemCount() const override { return static_cast<int>(sections().size()); }
    AccessibleItem accessibleItem(int index) const override;

    /// The sections as they are laid out.
    const Script& sections() const { return m_setting.sections; }
    /// Where a section is at the moment, which may be far outside the widget.
    QRectF sectionRect(qsizetype index) const;
    std::optional<qsizetype> sectionAt(double y) const;

    /// Seeks to shortly before the section.
    void goToSection(qsizetype index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override { refresh(); }
    void showEvent(QShowEvent*) override { refresh(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    /// All that the layout of the sections depends on.
    struct Setting {
        Script sections;
        int fontSize = 0;
        int width = 0;

        bool operator==(const Setting&) const = default;
    };

    void refresh();
    void layOut();
    void reportFrames();
    /// Of the first section, in this widget.
    double scriptTop() const;
    /// The first section whose bottom lies below `y`.
    qsizetype firstSectionBelow(double y) const;
    void paintSections(QPainter& painter);

    PrompterModel& m_model;
    Setting m_setting;
    QList<SegFrame> m_frames; ///< The first one begins at 0.
    std::map<qsizetype, SegmentView> m_inView;
    double m_scaleInView = 0;
    QTimer m_nextFadeStep;
    QPointF m_pressedAt; ///< On the screen.
};

} // namespace velisto
