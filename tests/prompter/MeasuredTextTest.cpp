/*
 * Holds the line breaking that works from measured text against elidedLines, which serves as the
 * yardstick. Both must give the same lines for awkward texts: empty, with double blanks and line
 * breaks, or with a word longer than the line.
 */
#include "prompter/takes/MeasuredText.h"

#include "support/Support.h"
#include "widgets/Design.h"
#include "widgets/TextLines.h"

#include <QFontMetrics>

namespace velisto {

namespace {

/// As the take list shows them.
QStringList shownLines(const MeasuredText& text, const QFont& font, int width, int mostLines)
{
    MeasuredText::Lines lines = text.breakAt(width, mostLines);
    // Text is left over after the last permitted line, so that line ends in an ellipsis.
    if (lines.goesOn)
        lines.lines.last() = QFontMetrics(font).elidedText(lines.lines.last(), Qt::ElideRight, width + 1);
    return lines.lines;
}

} // namespace

TEST(MeasuredText, BreaksAtEveryWidthAsShapingEachLineWould)
{
    const QStringList texts{
        "",
        "Guten Morgen",
        "Die Kräne heben, was die Nacht gebracht hat, und die Möwen schreien über dem Wasser.",
        "Zwei  Blanks,\nein Zeilenwechsel\n\nund eine leere Zeile dazwischen – dann noch etwas mehr Text.",
        "Ein Donaudampfschifffahrtsgesellschaftskapitänsmützenabzeichen ist länger als die Zeile.",
        "(so ist es) „so sagt man“ … und-so-weiter/oder-so",
    };
    for (const QFont& font : {Typo::body(), Typo::caption()}) {
        for (const QString& text : texts) {
            const MeasuredText measured(text, font);
            // Narrow steps catch breaks that shift by a few pixels: 127 widths, with 6 texts in 2
            // fonts, make 1524 comparisons.
            for (int width = 40; width <= 420; width += 3) {
                EXPECT_EQ(shownLines(measured, font, width, 3), elidedLines(text, font, width, 3))
                    << text.toStdString() << " at " << width;
            }
        }
    }
}

} // namespace velisto
