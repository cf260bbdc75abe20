/*
 * Shows texts and icons in tones that follow the palette. A label draws elided texts and simple
 * left-aligned lines itself, from a cached elision and a cached shaping, and leaves the rest to
 * QLabel. Its tone is written into its own palette and resolved again when the palette changes,
 * while an icon view resolves its tone at each paint. The composed widgets at the end only arrange
 * these two.
 */
#include "widgets/Label.h"

#include "widgets/Layouts.h"
#include "widgets/TextLines.h"

#include <QEvent>
#include <QPainter>

namespace velisto {

namespace {

/// Where there is little room, it leaves out the picture rather than cut the text.
class Illustrated : public QWidget {
public:
    Illustrated(QWidget* picture, QWidget* heading, QWidget* description)
        : m_picture(picture)
    {
        // The stretches at both ends keep the group in the middle, also once the picture is hidden
        // and its room is given up.
        setLayout(column({Stretch{}, {picture, Qt::AlignHCenter}, heading, description, Stretch{}}, Space::xs));
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        constexpr int heightForPicture = 120;
        m_picture->setVisible(height() >= heightForPicture);
    }

private:
    QWidget* m_picture;
};

} // namespace

Label::Label(const QString& text, const LabelLook& look)
    : m_look(look)
{
    setTextFormat(Qt::PlainText);
    setForegroundRole(QPalette::WindowText); // Inside a list it would be another one.
    setFont(look.font);
    setAlignment(look.alignment);
    // An elided text of several lines needs word wrap too, because QLabel reports a height that
    // depends on the width only when it is on.
    setWordWrap(look.fit == Fit::wrap || look.lines > 1);
    setText(text);
    applyTone();
}

void Label::setTone(Tone tone)
{
    m_look.tone = tone;
    applyTone();
}

void Label::setLines(int lines)
{
    if (std::exchange(m_look.lines, lines) == lines)
        return;
    setWordWrap(m_look.fit == Fit::wrap || lines > 1);
    // From two lines to three the wrapping stays the same, but the text has to be cut anew. The
    // cached elision notices this by its line count.
    update();
}

void Label::showText(const QString& text)
{
    setText(text);
    setVisible(!text.isEmpty());
}

QSize Label::minimumSizeHint() const
{
    // A single long word, such as a path, must not widen the window either.
    if (m_look.fit == Fit::whole)
        return QLabel::minimumSizeHint();
    // A text narrower than Space::xl keeps its own smaller width. One line is the least height;
    // what a wrapped text needs beyond that comes from `heightForWidth`.
    return {std::min(Space::xl, QLabel::minimumSizeHint().width()), fontMetrics().height()};
}

int Label::heightForWidth(int width) const
{
    if (!elides())
        return QLabel::heightForWidth(width);
    // Three lines in a font 18 high give 54. This goes past the cache, so widths that a layout
    // merely tries out do not replace the one last painted.
    return static_cast<int>(linesFor(width).size()) * fontMetrics().height();
}

void Label::changeEvent(QEvent* event)
{
    // `applyTone` sets a palette and so causes this event again; its early return ends the circle.
    if (event->type() == QEvent::PaletteChange)
        applyTone();
    QLabel::changeEvent(event);
}

void Label::paintEvent(QPaintEvent* event)
{
    const QRect room = contentsRect();
    // The quick way draws straight into `contentsRect`, so it does not allow for a margin, an
    // indent or a buddy's mnemonic. An unset indent is -1.
    const bool plain = margin() == 0 && indent() <= 0 && frameWidth() == 0 && !buddy();
    if (!elides() && !plain)
        return QLabel::paintEvent(event);
    const QString& shown = elides() ? shownText(room.width()) : text();
    const bool wraps = !elides() && wordWrap();
    QPainter painter(this);
    // As a label draws its text, less the shaping.
    const bool oneLine = !shown.contains('\n') && !shown.contains('\r') && !shown.contains('\t')
                         && (alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft
                         && (!wraps || m_shaped.fits(painter, shown, painter.font(), room.width()));
    // QLabel opens a painter of its own, and a widget can have only one at a time.
    if (!oneLine && !elides()) {
        painter.end();
        return QLabel::paintEvent(event);
    }
    painter.setPen(palette().color(foregroundRole()));
    const int flags = static_cast<int>(alignment());
    // Only an elided text gets here, with several lines joined by line breaks or with another
    // alignment than left.
    if (!oneLine)
        painter.drawText(room, flags, shown);
    else if (elides())
        m_shaped.paint(painter, room, flags, shown, painter.font());
    else
        m_shaped.paint(painter, room, flags | Qt::TextForceLeftToRight | (wraps ? Qt::TextWordWrap : 0), shown,
                       painter.font());
}

// The result stays valid until the next call with another text, font, width or line count. `fit`
// is not compared, because nothing changes it after construction.
const QString& Label::shownText(int width)
{
    if (!m_elided || m_elided->text != text() || m_elided->font != font() || m_elided->width != width
        || m_elided->lines != m_look.lines)
        m_elided = Elided{text(), font(), width, m_look.lines, linesFor(width).join('\n')};
    return m_elided->shown;
}

QStringList Label::linesFor(int width) const
{
    return elidedLines(text(), font(), width, m_look.lines,
                       m_look.fit == Fit::elideEnd ? Qt::ElideRight : Qt::ElideMiddle);
}

void Label::applyTone()
{
    const QColor color = m_look.tone.on(this);
    // The same colour may merely be inherited and change with the parent, so it counts only if
    // this label has set a palette itself.
    if (palette().color(QPalette::Active, QPalette::WindowText) == color && testAttribute(Qt::WA_SetPalette))
        return;
    // Only the entries set here override the inherited palette. The Disabled group is left out, so
    // a disabled label keeps the usual colour.
    QPalette own;
    own.setColor(QPalette::Active, QPalette::WindowText, color);
    own.setColor(QPalette::Inactive, QPalette::WindowText, color);
    setPalette(own);
}

IconView::IconView(Icon icon, Tone tone, int size)
    : m_icon(icon)
    , m_tone(tone)
{
    setFixedSize(size, size);
}

void IconView::setIcon(Icon icon)
{
    if (std::exchange(m_icon, icon) != icon)
        update();
}

void IconView::setTone(Tone tone)
{
    if (std::exchange(m_tone, tone) != tone)
        update();
}

void IconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintIcon(painter, m_icon, rect(), (isEnabled() ? m_tone : Palette::disabled).on(this));
}

// The icon is as high as one line of the text's font.
IconLabel::IconLabel(Icon icon, const QString& text, const LabelLook& look)
    : m_icon(new IconView(icon, look.tone, QFontMetrics(look.font).height()))
    , m_label(new Label(text, look))
{
    constexpr int spacing = 6;
    setLayout(row({m_icon, growing(m_label)}, spacing));
}

void IconLabel::showText(const QString& text)
{
    setText(text);
    // Hides the icon along with the text.
    setVisible(!text.isEmpty());
}

void IconLabel::setTone(Tone tone)
{
    m_icon->setTone(tone);
    m_label->setTone(tone);
}

EmptyState::EmptyState(Icon icon, const QString& title, const QString& description)
    : m_description(new Label(
        description,
        {.font = Typo::callout(), .tone = Palette::secondary, .fit = Fit::wrap, .alignment = Qt::AlignCenter}))
{
    auto* heading =
        new Label(title, {.font = Typo::title3(QFont::DemiBold), .fit = Fit::wrap, .alignment = Qt::AlignCenter});
    auto* picture = new IconView(icon, Palette::disabled, Space::xxl);
    setLayout(padded(column({new Illustrated(picture, heading, m_description)}), Space::l, Space::xs));
}

} // namespace velisto
