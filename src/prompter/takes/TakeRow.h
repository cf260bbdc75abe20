#pragma once

#include "prompter/takes/MeasuredText.h"
#include "recording/TakeBook.h"
#include "widgets/Design.h"

#include <QRect>

#include <memory>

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

    /// Copies share what has been measured.
    explicit TakeRow(const FreeTake& take);

    /// Breaks the take's lines for a row of that width, after measuring its texts the first time.
    void fit(int width);

    const FreeTake& take() const { return m_take; }
    int height() const { return m_height; }

    void paint(QPainter& painter, const QRect& box, const Look& look) const;

private:
    void measure();
    void paintTimes(QPainter& painter, const QRect& line, const Look& look) const;
    void paintStatus(QPainter& painter, const QRect& lines, const Look& look) const;

    FreeTake m_take;
    std::shared_ptr<const MeasuredText> m_text;   ///< None without a text.
    std::shared_ptr<const MeasuredText> m_status; ///< Only an error may need more than one line.
    bool m_isMeasured = false;
    int m_width = -1;
    int m_height = 0;
    MeasuredText::Lines m_textLines;
    MeasuredText::Lines m_statusLines;
};

} // namespace velisto
