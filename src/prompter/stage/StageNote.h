#pragma once

#include "widgets/Label.h"
#include "widgets/Shapes.h"

namespace velisto {

/// A layer over the stage with one line of text in a small box. Clicks pass through it.
class StageNote : public QWidget {
    Q_OBJECT

public:
    enum class Kind {
        warning, ///< At the top, with a warning sign.
        notice,  ///< At the bottom.
    };

    explicit StageNote(Kind kind);

    /// Hidden while the text is empty.
    void showText(const QString& text);

    /// A notice stands this much higher, as far as there is room.
    void setLift(int points);

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place();

    Kind m_kind;
    int m_lift = 0;
    Label* m_label;
    Card* m_box;
};

} // namespace velisto
