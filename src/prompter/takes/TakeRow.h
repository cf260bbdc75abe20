#pragma once

#include "recording/TakeBook.h"
#include "widgets/Design.h"

#include <QRect>

class QPainter;

namespace velisto {

/// One take as the list shows it: its times, up to three lines of its text, and its status. It is painted rather than
/// made of widgets, so that a thousand rows cost little.
class TakeRow {
public:
    struct Look {
        Scheme scheme = Scheme::light;
        bool isSelected = false;
        bool hasFocus = false;
        bool isSounding = false; ///< The film is playing through this take.
        int spinnerAngle = 0;
    };

    /// Breaks the take's lines for a row of that width.
    TakeRow(const FreeTake& take, int width);

    const FreeTake& take() const { return m_take; }
    int height() const;

    void paint(QPainter& painter, const QRect& box, const Look& look) const;

private:
    void paintTimes(QPainter& painter, const QRect& line, const Look& look) const;
    void paintStatus(QPainter& painter, const QRect& lines, const Look& look) const;

    FreeTake m_take;
    QStringList m_textLines;
    QStringList m_statusLines;
};

} // namespace velisto
