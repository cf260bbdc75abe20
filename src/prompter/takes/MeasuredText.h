#pragma once

#include <QFont>
#include <QStringList>

#include <optional>
#include <vector>

namespace velisto {

/// A text shaped once. Breaking it into lines of any width is then arithmetic, so that a list of a thousand texts can
/// follow its column as the user drags it wider.
class MeasuredText {
public:
    MeasuredText(const QString& text, const QFont& font);

    struct Lines {
        QStringList lines;
        bool goesOn = false; ///< The last line holds all the rest and still has to be elided to the width.
    };

    /// At most `mostLines` lines no wider than `width`, broken where a line may break and at each line feed. Only a
    /// word wider than the line needs shaping again, to find where it breaks.
    Lines breakAt(int width, int mostLines) const;

private:
    /// What lies between two places where a line may break, with its trailing blanks.
    struct Piece {
        qsizetype start = 0;
        qsizetype end = 0;
        double left = 0;
        double inkRight = 0; ///< Without the trailing blanks, which may stick out of a line.
    };
    struct Paragraph {
        qsizetype start = 0;
        std::vector<Piece> pieces;
    };

    void measure(qsizetype start, qsizetype length);
    /// None where a word is wider than the line.
    std::optional<Lines> breakAtPieces(int width, int mostLines) const;

    QString m_text;
    QFont m_font;
    std::vector<Paragraph> m_paragraphs;
};

} // namespace velisto
