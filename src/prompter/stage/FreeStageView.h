#pragma once

#include "widgets/AccessibleContent.h"
#include "widgets/Shapes.h"

namespace velisto {

class Button;
class IconLabel;
class Label;
class PrompterModel;

/// The stage of the free mode: the film time, the text of the take under it, and the button that starts and ends a
/// take, as a click anywhere does. In a low window it gives up the text first, then the heading.
class FreeStageView : public Surface, public AccessibleContent {
    Q_OBJECT

public:
    explicit FreeStageView(PrompterModel& model);

    QList<AccessibleAction> accessibleActions() const override;

protected:
    void resizeEvent(QResizeEvent*) override { arrange(); }
    void mousePressEvent(QMouseEvent*) override {} // Or the window would take it for the start of a drag.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* makeReplacementNotice();
    void refresh();
    void refreshTime();
    void refreshText();
    void refreshNotices();

    void arrange();
    /// Returns the height that they take.
    int arrangeNotices();
    /// Returns whether it is shown.
    bool fitText(int room);

    PrompterModel& m_model;
    Label* m_heading;
    Label* m_time;
    Label* m_text;
    Button* m_button;

    IconLabel* m_ownClock;
    Label* m_replacedTake;
    QWidget* m_replacement;
    IconLabel* m_message;
};

} // namespace velisto
