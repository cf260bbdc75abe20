/*
 * Paints single controls from a style option: its state flags choose the tones, its palette turns
 * them into colours, and its rectangle places the shapes. Small helpers at the top answer for
 * state, fading, focus and centring. `sliderPart` and `scrollBarPart` compute geometry for both
 * the painting here and the questions Qt asks through `Style`. Nothing is kept between calls, so
 * whatever a control shows must be in its option.
 */
#include "widgets/StyleParts.h"

#include "widgets/Icon.h"
#include "widgets/Painting.h"

#include <QPainter>

namespace velisto::StyleParts {
namespace {

constexpr int trackThickness = 4;
constexpr int chevronSize = 11;
constexpr int menuRowHeight = 26;
constexpr int menuSeparatorHeight = 9;
constexpr int menuMarkWidth = 26;

bool has(const QStyleOption& option, QStyle::State flags)
{
    // All the given flags must be set, not just one. `isHovered` relies on this: a disabled
    // control under the mouse has `State_MouseOver` but not `State_Enabled`, and does not react.
    return (option.state & flags) == flags;
}

bool isHovered(const QStyleOption& option)
{
    return has(option, QStyle::State_Enabled | QStyle::State_MouseOver);
}

QColor colorOf(Tone tone, const QStyleOption& option)
{
    return faded(tone.in(option.palette), has(option, QStyle::State_Enabled) ? 1 : disabledOpacity);
}

void focusRing(QPainter& painter, const QStyleOption& option, const QRectF& box, double radius)
{
    // The second flag is set when the focus came by keyboard, so a mere click leaves no ring.
    // `field` does not ask for it and shows its ring on any focus.
    if (has(option, QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange))
        paintFocusRing(painter, box, radius, Palette::accent.in(option.palette));
}

QRectF centred(const QRectF& area, double width, double height)
{
    // Centring 16 × 16 in a 40 × 30 area at the origin: the centre is (20, 15), minus (8, 8) gives
    // the corner (12, 7).
    return {area.center() - QPointF(width, height) / 2, QSizeF(width, height)};
}

} // namespace

bool isDefaultButton(const QStyleOption& option)
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    // The cast gives null for an option of another kind. `comboBox` passes its own option through
    // `pushButton`, and so gets the plain fill, not the accent.
    return button && button->features.testFlag(QStyleOptionButton::DefaultButton) && has(option, QStyle::State_Enabled);
}

void pushButton(QPainter& painter, const QStyleOption& option)
{
    const bool prominent = isDefaultButton(option);
    const QColor fill = reactingFill(colorOf(prominent ? Palette::accent : Palette::control, option),
                                     schemeOf(option.palette), isHovered(option), has(option, QStyle::State_Sunken));
    paintBox(painter, option.rect, Radius::control, fill,
             colorOf(prominent ? Palette::clear : Palette::outline, option));
    focusRing(painter, option, option.rect, Radius::control);
}

void toolButton(QPainter& painter, const QStyleOption& option)
{
    // Either flag will do here: pressed or switched on. Both win over hovering, and with none of
    // them no background is painted, so the button lies flat.
    const bool down = option.state.testAnyFlags(QStyle::State_Sunken | QStyle::State_On);
    if (down || isHovered(option))
        paintBox(painter, option.rect, Radius::control, colorOf(down ? Palette::track : Palette::wash, option));
    focusRing(painter, option, option.rect, Radius::control);
}

void field(QPainter& painter, const QStyleOption& option)
{
    paintBox(painter, option.rect, Radius::control, colorOf(Palette::field, option), colorOf(Palette::outline, option));
    if (has(option, QStyle::State_HasFocus))
        paintFocusRing(painter, option.rect, Radius::control, faded(Palette::accent.in(option.palette), 0.8));
}

void comboBox(QPainter& painter, const QStyleOptionComboBox& option)
{
    if (option.editable)
        field(painter, option);
    else
        pushButton(painter, option);
    // The conversion to `QRectF` matters: its `right` is the true edge, 100 for a box 100 wide at
    // 0, where `QRect::right` would give 99.
    QRectF arrow = option.rect;
    arrow.setLeft(arrow.right() - comboArrowWidth - Space::xs);
    paintIcon(painter, Icon::chevronDown, centred(arrow, chevronSize, chevronSize),
              colorOf(Palette::secondary, option));
}

void checkBox(QPainter& painter, const QStyleOption& option)
{
    const QRectF box = centred(option.rect, knobSize, knobSize);
    if (has(option, QStyle::State_On)) {
        paintBox(painter, box, Space::xs, colorOf(Palette::accent, option));
        paintIcon(painter, Icon::tick, centred(box, chevronSize, chevronSize), Palette::onRecord.in(option.palette));
    } else {
        paintBox(painter, box, Space::xs, colorOf(Palette::control, option), colorOf(Palette::disabled, option));
    }
    focusRing(painter, option, box, Space::xs);
}

QRect sliderPart(const QStyleOptionSlider& option, QStyle::SubControl part)
{
    if (part != QStyle::SC_SliderHandle)
        return option.rect;
    // The knob's width is taken off first, so that the knob stays inside at the maximum. In a
    // width of 216 the span is 200: halfway gives x = 100, and the maximum gives 200, with the
    // knob ending at 216. `sliderPosition` follows a drag even when `value` lags behind it.
    const int x = QStyle::sliderPositionFromValue(option.minimum, option.maximum, option.sliderPosition,
                                                  option.rect.width() - knobSize, option.upsideDown);
    return {option.rect.x() + x, option.rect.y(), knobSize, option.rect.height()};
}

void slider(QPainter& painter, const QStyleOptionSlider& option)
{
    QRectF track = centred(option.rect, option.rect.width() - 2, trackThickness);
    paintBox(painter, track, trackThickness, colorOf(Palette::track, option));
    const QRectF knob = centred(sliderPart(option, QStyle::SC_SliderHandle), knobSize - 2, knobSize - 2);
    // The same track is cut off at the middle of the knob and painted again over the full one. The
    // knob comes last and hides the cut end.
    track.setRight(knob.center().x());
    const bool enabled = has(option, QStyle::State_Enabled);
    paintBox(painter, track, trackThickness, (enabled ? Palette::accent : Palette::disabled).in(option.palette));
    paintKnob(painter, knob);
    // `paintKnob` is not told about the state, so a disabled knob is dimmed by a veil in the
    // surface colour.
    if (!enabled)
        paintBox(painter, knob, knobSize, faded(Palette::surface.in(option.palette), 1 - disabledOpacity));
    focusRing(painter, option, knob.adjusted(-1, -1, 1, 1), knobSize);
}

void scrollBar(QPainter& painter, const QStyleOptionSlider& option)
{
    // There is nothing to scroll, so no handle is shown.
    if (option.minimum == option.maximum)
        return;
    const bool active = isHovered(option) || has(option, QStyle::State_Sunken);
    const QRect handle = scrollBarPart(option, QStyle::SC_ScrollBarSlider);
    // With an extent of 12, the handle is 6 thick at rest and 8 when hovered or dragged.
    const int inset = active ? 2 : 3;
    paintBox(painter, handle.adjusted(inset, inset, -inset, -inset), Radius::control,
             faded(Palette::secondary.in(option.palette), active ? 0.75 : 0.4));
}

QRect scrollBarPart(const QStyleOptionSlider& option, QStyle::SubControl part)
{
    constexpr qint64 shortestHandle = 32;
    const bool vertical = option.orientation == Qt::Vertical;
    const int length = vertical ? option.rect.height() : option.rect.width();
    // In 64 bits, because the range, and the length times the page step below, can exceed an int.
    // At least 1, since it is a divisor.
    const qint64 content = std::max<qint64>(1, qint64{option.maximum} - option.minimum + option.pageStep);
    // The handle is to the bar as the page is to the content. A bar of 400 with range 0 to 1000
    // and page 250 has content 1250, so the handle is 80. A page of 10 would give 3, which is
    // raised to 32. A bar shorter than 32 is filled by its handle.
    const int handle = static_cast<int>(
        std::min<qint64>(length, std::max(shortestHandle, qint64{length} * option.pageStep / content)));
    // The handle travels only over the room it leaves free: in the example above 320, so position
    // 500 starts it at 160 and position 1000 at 320, ending at 400.
    const int start = QStyle::sliderPositionFromValue(option.minimum, option.maximum, option.sliderPosition,
                                                      length - handle, option.upsideDown);
    const auto span = [&](int from, int to) {
        return vertical ? QRect(0, from, option.rect.width(), to - from)
                        : QRect(from, 0, to - from, option.rect.height());
    };
    // `to` is exclusive, so the page areas and the handle meet without gap or overlap: 0 to 160,
    // 160 to 240 and 240 to 400 in the example. Other parts, such as the arrow buttons, get an
    // empty rectangle.
    switch (part) {
    case QStyle::SC_ScrollBarGroove:
        return span(0, length);
    case QStyle::SC_ScrollBarSlider:
        return span(start, start + handle);
    case QStyle::SC_ScrollBarSubPage:
        return span(0, start);
    case QStyle::SC_ScrollBarAddPage:
        return span(start + handle, length);
    default:
        return {};
    }
}

void progressBar(QPainter& painter, const QStyleOptionProgressBar& option)
{
    constexpr int thickness = 6;
    QRectF track = centred(option.rect, option.rect.width(), thickness);
    paintBox(painter, track, thickness, colorOf(Palette::track, option));
    // Leaves just the track when there is no range or no progress yet. It also keeps the division
    // below from having a zero divisor.
    if (option.maximum <= option.minimum || option.progress <= option.minimum)
        return;
    // The width is a real number and is multiplied first, so no whole-number division loses the
    // fraction. At 50 of 0 to 200, a track of 400 is filled to 100.
    track.setWidth(track.width() * (option.progress - option.minimum) / (option.maximum - option.minimum));
    paintBox(painter, track, thickness, colorOf(Palette::accent, option));
}

void header(QPainter& painter, const QStyleOption& option)
{
    const QRect& area = option.rect;
    painter.fillRect(area, option.palette.base());
    // `QRect::bottom` is the last row inside the area, so the line stays within the header.
    painter.fillRect(area.left(), area.bottom(), area.width(), 1, Palette::hairline.in(option.palette));
}

void popupPanel(QPainter& painter, const QStyleOption& option)
{
    // Square, because round corners would show black without a compositor.
    painter.fillRect(option.rect, Palette::popup.in(option.palette));
    paintBox(painter, option.rect, 0, Qt::transparent, Palette::outline.in(option.palette));
}

void menuItem(QPainter& painter, const QStyleOptionMenuItem& option)
{
    const auto color = [&](Tone tone) { return tone.in(option.palette); };
    // Goes first, so that the round corners of the selection show the popup's colour.
    painter.fillRect(option.rect, color(Palette::popup));
    if (option.menuItemType == QStyleOptionMenuItem::Separator) {
        const QRect line = option.rect.adjusted(Space::s, 0, -Space::s, 0);
        painter.fillRect(line.left(), line.center().y(), line.width(), 1, color(Palette::hairline));
        return;
    }

    const bool enabled = has(option, QStyle::State_Enabled);
    // A disabled item gets no highlight, even when it is the current one.
    const bool selected = enabled && has(option, QStyle::State_Selected);
    if (selected)
        paintBox(painter, option.rect, Radius::control - 1, color(Palette::accent));
    // Tick, arrow and texts take their colour from here, so they change together: selection comes
    // first, then the disabled state, then the tone asked for.
    const auto ink = [&](Tone tone) {
        return color(selected ? Palette::onRecord : enabled ? tone : Palette::disabled);
    };

    const QRect mark(option.rect.topLeft(), QSize(menuMarkWidth, option.rect.height()));
    // The tick takes the place of the icon, so a checked item does not show its icon.
    if (option.checked)
        paintIcon(painter, Icon::tick, centred(mark, chevronSize + 1, chevronSize + 1), ink(Palette::text));
    else
        option.icon.paint(&painter, centred(mark, defaultIconSize, defaultIconSize).toRect());
    // The mark column is left free even when it is empty, so the texts of all items line up.
    // `menuItemSize` adds the same two margins.
    const QRect line = option.rect.adjusted(menuMarkWidth, 0, -Space::m, 0);
    if (option.menuItemType == QStyleOptionMenuItem::SubMenu) {
        const QRect end(line.right() - chevronSize + 2, line.top(), chevronSize, line.height());
        paintIcon(painter, Icon::chevronRight, end, ink(Palette::secondary));
    }

    // The letter that chooses an item is underlined, for those who work with the keyboard.
    constexpr int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    // The painter belongs to the caller, who must get its font and pen back unchanged.
    painter.save();
    painter.setFont(option.font);
    painter.setPen(ink(Palette::text));
    // Qt puts a tab between the text and the shortcut: "&Open\tCtrl+O" puts "Open" on the left and
    // "Ctrl+O" on the right. Without a tab the right part is empty.
    painter.drawText(line, flags | Qt::AlignLeft, option.text.section('\t', 0, 0));
    painter.setPen(ink(Palette::secondary));
    painter.drawText(line, flags | Qt::AlignRight, option.text.section('\t', 1));
    painter.restore();
}

QSize menuItemSize(const QStyleOptionMenuItem& option, const QSize& contents)
{
    if (option.menuItemType == QStyleOptionMenuItem::Separator)
        return {contents.width(), menuSeparatorHeight};
    // A shortcut or a submenu arrow needs wider room on the right.
    const bool hasTail = option.text.contains('\t') || option.menuItemType == QStyleOptionMenuItem::SubMenu;
    // A menu measures its texts itself; the list of a picker hands over only the room it has so far.
    const int text = QFontMetrics(option.font).horizontalAdvance(option.text.section('\t', 0, 0));
    // The wider of the two counts: contents of 40 and a text of 80 give 26 + 80, plus the spaces
    // for the tail and the right margin.
    return {menuMarkWidth + std::max(contents.width(), text) + (hasTail ? Space::xl : Space::xs) + Space::m,
            menuRowHeight};
}

void menuBarItem(QPainter& painter, const QStyleOptionMenuItem& option)
{
    // Each title repaints the bar beneath itself, which also clears the highlight once it is no
    // longer selected.
    painter.fillRect(option.rect, Palette::bar.in(option.palette));
    if (has(option, QStyle::State_Selected))
        paintBox(painter, option.rect, Radius::control, Palette::hairline.in(option.palette));
    painter.setPen(colorOf(Palette::text, option));
    painter.drawText(option.rect, Qt::AlignCenter | Qt::TextShowMnemonic, option.text);
}

} // namespace velisto::StyleParts
