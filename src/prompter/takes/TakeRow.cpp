/*
 * Turns one take into a list row: measures its texts, breaks them for a width and paints the
 * result. Building a row measures nothing; fit() has to run before height() and paint() are of
 * use, because it breaks the lines and adds up the height. paint() then walks down the same blocks
 * from the top, so both must agree on fonts, margins and gaps.
 */
#include "prompter/takes/TakeRow.h"

#include "core/FormatTime.h"
#include "widgets/Icon.h"
#include "widgets/Painting.h"

#include <QPainter>

namespace velisto {

namespace {

using Status = FreeTake::Status;

constexpr int mostTextLines = 3;
/// More than three lines of the widest column hold: only so much of a take's text is measured.
constexpr qsizetype mostShownCharacters = 1000;
constexpr int mostStatusLines = 2;
constexpr int iconSize = 13;

/// From the row's edge to its highlight, and from there to its text.
constexpr QMargins outerMargins{Space::s, 1, Space::s, 1};
constexpr QMargins innerMargins{Space::s, Space::s, Space::s, Space::s};

/// A list asks for the heights of a thousand rows at a time, and making fonts is dear.
struct LineHeights {
    int time = QFontMetrics(Typo::rowTime()).height();
    int body = QFontMetrics(Typo::body()).height();
    int caption = QFontMetrics(Typo::caption()).height();
};

const LineHeights& lineHeights()
{
    // QFontMetrics needs the running application, so the heights are taken on the first call and
    // not at program start. They stay as they are from then on.
    static const LineHeights heights;
    return heights;
}

int heightOf(qsizetype lines, const QFont& font)
{
    return static_cast<int>(lines) * QFontMetrics(font).height();
}

QString statusText(const FreeTake& take)
{
    if (take.status == Status::laeuft)
        return "Wird erkannt …";
    return take.status == Status::fehler ? take.fehler.value_or("Nicht erkannt") : take.statusWord();
}

// fit() takes this off the room for the status lines and paintStatus() shifts them by it. If the
// two differed, lines would run past the row's text or break too early.
int statusIndent(const FreeTake& take)
{
    return take.status == Status::laeuft || take.status == Status::fehler ? iconSize + Space::xs : 0;
}

void paintLines(QPainter& painter, QRect box, const MeasuredText::Lines& lines, const QFont& font, const QColor& color)
{
    // The box is a copy that moves down by one line height per line, and its own height cuts
    // nothing off. With three lines that go on, the first two are drawn as they were broken and
    // the third is elided.
    painter.setFont(font);
    painter.setPen(color);
    for (qsizetype index = 0; index < lines.lines.size(); ++index) {
        QString line = lines.lines[index];
        // Widths are fractions, and a label that got its own size hint must not lose letters to rounding.
        if (lines.goesOn && index + 1 == lines.lines.size())
            line = QFontMetrics(font).elidedText(line, Qt::ElideRight, box.width() + 1);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, line);
        box.translate(0, heightOf(1, font));
    }
}

} // namespace

TakeRow::TakeRow(const FreeTake& take)
    : m_take(take)
{
    // Any other status is one short line and is ready at once. An error's lines stay empty until
    // fit() breaks them.
    if (take.status != Status::fehler)
        m_statusLines = {{statusText(take)}};
}

void TakeRow::measure()
{
    m_isMeasured = true;
    // first() must not be asked for more than there is, hence the minimum: 400 characters are
    // measured whole, of 5000 only the first 1000.
    if (!m_take.text.isEmpty())
        m_text = std::make_shared<const MeasuredText>(
            m_take.text.first(std::min(m_take.text.size(), mostShownCharacters)), Typo::body());
    if (m_take.status == Status::fehler)
        m_status = std::make_shared<const MeasuredText>(statusText(m_take), Typo::caption());
}

void TakeRow::fit(int width)
{
    // The width starts at -1, so the first call gets past this for any real width. Later calls
    // with the same width cost one comparison.
    if (std::exchange(m_width, width) == width)
        return;
    if (!m_isMeasured)
        measure();
    // Left and right together take four times Space::s.
    const int room = QSize(width, 0).shrunkBy(outerMargins + innerMargins).width();
    if (m_text) {
        m_textLines = m_text->breakAt(room, mostTextLines);
        // The first 1000 characters of a longer text might just fill the lines and look complete,
        // so the cut itself counts as going on.
        m_textLines.goesOn = m_textLines.goesOn || m_take.text.size() > mostShownCharacters;
    }
    if (m_status)
        m_statusLines = m_status->breakAt(room - statusIndent(m_take), mostStatusLines);

    const LineHeights& heights = lineHeights();
    const qsizetype textLines = m_textLines.lines.size();
    // Without a text its gap goes too, just as paint() skips the whole block. Two text lines and
    // one status line make time + xs + 2 × body + xs + caption, before the margins.
    const int text = textLines == 0 ? 0 : static_cast<int>(textLines) * heights.body + Space::xs;
    const int content =
        heights.time + Space::xs + text + static_cast<int>(m_statusLines.lines.size()) * heights.caption;
    m_height = QSize(0, content).grownBy(outerMargins + innerMargins).height();
}

void TakeRow::paint(QPainter& painter, const QRect& box, const Look& look) const
{
    const QRect highlight = box - outerMargins;
    if (look.isSelected)
        paintBox(painter, highlight, Radius::panel, Palette::cardCurrent.in(look.scheme));
    if (look.hasFocus)
        paintFocusRing(painter, highlight, Radius::panel, Palette::accent.in(look.scheme));

    QRect rest = highlight - innerMargins;
    // Hands out the next block from the top and moves the rest below it and one gap. The order of
    // the calls is thus the order on the screen.
    const auto nextBlock = [&](qsizetype lines, const QFont& font) {
        const QRect block(rest.topLeft(), QSize(rest.width(), heightOf(lines, font)));
        rest.setTop(block.top() + block.height() + Space::xs);
        return block;
    };
    paintTimes(painter, nextBlock(1, Typo::rowTime()), look);
    if (!m_textLines.lines.isEmpty()) {
        paintLines(painter, nextBlock(m_textLines.lines.size(), Typo::body()), m_textLines, Typo::body(),
                   Palette::text.in(look.scheme));
    }
    paintStatus(painter, rest, look);
}

void TakeRow::paintTimes(QPainter& painter, const QRect& line, const Look& look) const
{
    const QString times = formatTime(m_take.start, true) + "–" + formatTime(m_take.ende, true);
    const QColor accent = Palette::accent.in(look.scheme);
    paintLines(painter, line, {{times}}, Typo::rowTime(), accent);
    if (look.isSounding) {
        // The symbol is a square as high as the line, one gap behind the end of the times.
        const int left = line.left() + QFontMetrics(Typo::rowTime()).horizontalAdvance(times) + Space::xs;
        paintIcon(painter, Icon::waveform, QRect(left, line.top(), line.height(), line.height()), accent);
    }
}

void TakeRow::paintStatus(QPainter& painter, const QRect& lines, const Look& look) const
{
    const QColor color = (m_take.status == Status::fehler ? Palette::warning : Palette::secondary).in(look.scheme);
    // Centred on the first status line, even when an error takes two: a caption 17 high leaves 2
    // pixels above the icon.
    const QRect icon(lines.left(), lines.top() + (heightOf(1, Typo::caption()) - iconSize) / 2, iconSize, iconSize);
    if (m_take.status == Status::laeuft)
        paintSpinner(painter, icon, look.spinnerAngle, look.scheme);
    else if (m_take.status == Status::fehler)
        paintIcon(painter, Icon::warning, icon, color);
    paintLines(painter, lines.adjusted(statusIndent(m_take), 0, 0, 0), m_statusLines, Typo::caption(), color);
}

} // namespace velisto
