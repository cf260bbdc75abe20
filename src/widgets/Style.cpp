/*
 * Answers Qt's questions about how a widget looks: what to paint, how big it is, where its parts
 * lie and how it behaves. Each override is a switch or a few tests that pick out the cases drawn
 * here, mostly by `StyleParts`, and pass the rest to `QProxyStyle`, which forwards to Fusion.
 * Painting and geometry have to agree, so the sizes and rectangles here use the same constants and
 * functions as the painting code.
 */
#include "widgets/Style.h"

#include "widgets/Icon.h"
#include "widgets/Painting.h"
#include "widgets/StyleParts.h"

#include <QComboBox>
#include <QPainter>

namespace velisto {
namespace {

constexpr int scrollBarExtent = 12;
constexpr int narrowestButton = 76;
constexpr int menuTitlePadding = 10; // With more, the menus do not fit the smallest window.

/// Qt pairs every element with one kind of option.
template <typename Option>
const Option& as(const QStyleOption* option)
{
    // The cast is unchecked, so use it only where the element or control fixes the option's type.
    // Where that is in doubt, `qstyleoption_cast` returns null instead.
    return *static_cast<const Option*>(option);
}

bool isComboPopup(const QWidget* widget)
{
    // The list of a combo box opens in a window of its own whose parent is the combo box. Being a
    // window sets it apart from the line edit inside an editable one.
    return widget && widget->isWindow() && qobject_cast<const QComboBox*>(widget->parentWidget());
}

} // namespace

Style::Style()
    : QProxyStyle("fusion")
{}

void Style::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const
{
    switch (element) {
    case PE_PanelButtonCommand:
        return StyleParts::pushButton(*painter, *option);
    case PE_PanelButtonTool:
        return StyleParts::toolButton(*painter, *option);
    case PE_PanelLineEdit:
        // A line width above 0 means the line edit has a frame and gets the whole field. Without a
        // frame it gets only its base colour, and directly inside a combo box nothing, because
        // `StyleParts::comboBox` has already painted the field behind it.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option); frame && frame->lineWidth > 0)
            StyleParts::field(*painter, *option);
        else if (widget && widget->parentWidget() && !qobject_cast<QComboBox*>(widget->parentWidget()))
            painter->fillRect(option->rect, option->palette.base());
        return;
    case PE_IndicatorCheckBox:
        return StyleParts::checkBox(*painter, *option);
    case PE_PanelMenu:
    case PE_PanelTipLabel:
        return StyleParts::popupPanel(*painter, *option);
    case PE_Frame:
        // The fill is transparent, so this draws only the outline and leaves the contents as they
        // are.
        if (!isComboPopup(widget))
            paintBox(*painter, option->rect, 0, Qt::transparent, Palette::outline.in(option->palette));
        return;
    // These return without painting. Left to the default, Fusion would add its own focus rectangle
    // and frames to the rings and outlines that the parts draw.
    case PE_FrameFocusRect:
    case PE_FrameLineEdit:
    case PE_FrameMenu:
    case PE_PanelMenuBar:
    case PE_PanelScrollAreaCorner:
        return;
    default:
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void Style::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                        const QWidget* widget) const
{
    switch (element) {
    case CE_PushButtonLabel: {
        // The option is const, so the text colour is changed in a copy. A default button is filled
        // with the accent, and its text needs the colour that goes on it. A disabled one does not
        // count as default here and keeps its usual text colour.
        QStyleOptionButton label = as<QStyleOptionButton>(option);
        if (StyleParts::isDefaultButton(label))
            label.palette.setColor(QPalette::ButtonText, Palette::onRecord.in(label.palette));
        return QProxyStyle::drawControl(element, &label, painter, widget);
    }
    case CE_MenuItem:
        return StyleParts::menuItem(*painter, as<QStyleOptionMenuItem>(option));
    case CE_MenuBarItem:
        return StyleParts::menuBarItem(*painter, as<QStyleOptionMenuItem>(option));
    case CE_MenuBarEmptyArea:
        return painter->fillRect(option->rect, Palette::bar.in(option->palette));
    case CE_ProgressBar:
        return StyleParts::progressBar(*painter, as<QStyleOptionProgressBar>(option));
    case CE_HeaderSection:
    case CE_HeaderEmptyArea:
        return StyleParts::header(*painter, *option);
    case CE_Splitter:
        // A wide handle is a gap, a narrow one a line.
        if (option->rect.width() == 1)
            painter->fillRect(option->rect, Palette::outline.in(option->palette));
        return;
    case CE_MenuEmptyArea:
        return;
    default:
        return QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void Style::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                               const QWidget* widget) const
{
    switch (control) {
    case CC_ComboBox:
        return StyleParts::comboBox(*painter, as<QStyleOptionComboBox>(option));
    case CC_Slider:
        // Qt describes sliders and scroll bars with the same option type, hence the same cast for
        // both.
        return StyleParts::slider(*painter, as<QStyleOptionSlider>(option));
    case CC_ScrollBar:
        return StyleParts::scrollBar(*painter, as<QStyleOptionSlider>(option));
    default:
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

QSize Style::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                              const QWidget* widget) const
{
    switch (type) {
    case CT_PushButton:
        // Only the width follows the text: contents of 20 may still give 76, while the height
        // stays the same whatever the contents ask for.
        return {std::max(narrowestButton, contents.width() + 2 * Space::m), ControlHeight::regular};
    case CT_LineEdit:
        return {contents.width() + 2 * Space::s, std::max(contents.height(), ControlHeight::regular)};
    case CT_ComboBox:
        // Reserves the same arrow width that `subControlRect` takes from the edit field, so that
        // the text and the chevron do not share room.
        return {contents.width() + Space::m + StyleParts::comboArrowWidth, ControlHeight::regular};
    case CT_MenuItem:
        return StyleParts::menuItemSize(as<QStyleOptionMenuItem>(option), contents);
    case CT_MenuBarItem:
        return {contents.width() + menuTitlePadding, ControlHeight::small};
    case CT_ItemViewItem:
        // The 0 leaves Fusion's width alone; only the height gets a lower bound.
        return QProxyStyle::sizeFromContents(type, option, contents, widget).expandedTo({0, ControlHeight::small});
    default:
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    }
}

QRect Style::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    // The element is tested first, because the cast holds only for a line edit. Without a frame,
    // Fusion decides the rectangle.
    if (element == SE_LineEditContents && as<QStyleOptionFrame>(option).lineWidth > 0)
        return option->rect.adjusted(Radius::control, 0, -Radius::control, 0);
    return QProxyStyle::subElementRect(element, option, widget);
}

QRect Style::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                            const QWidget* widget) const
{
    // Qt also uses these rectangles to find what the mouse has hit. They come from the functions
    // that place the painted handle, so a press lands on what is seen.
    if (control == CC_ScrollBar)
        return StyleParts::scrollBarPart(as<QStyleOptionSlider>(option), part);
    if (control == CC_ComboBox && part == SC_ComboBoxEditField)
        return option->rect.adjusted(Space::s, 0, -StyleParts::comboArrowWidth, 0);
    if (control == CC_Slider)
        return StyleParts::sliderPart(as<QStyleOptionSlider>(option), part);
    return QProxyStyle::subControlRect(control, option, part, widget);
}

int Style::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return scrollBarExtent;
    case PM_SliderLength:
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        // `sliderPart` makes the handle this wide and `checkBox` draws its box this big, so the
        // metrics must follow the same constant.
        return StyleParts::knobSize;
    case PM_SliderThickness:
    case PM_SliderControlThickness:
        return StyleParts::knobSize + Space::xs;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_ToolTipLabelFrameWidth:
        return Space::xs + 1;
    case PM_MenuBarHMargin:
        return Space::xs;
    case PM_MenuBarVMargin:
        return 2;
    case PM_MenuBarItemSpacing:
        return 0;
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
        return Space::s;
    case PM_MessageBoxIconSize:
        return ControlHeight::large;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int Style::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* result) const
{
    switch (hint) {
    case SH_DialogButtonBox_ButtonsHaveIcons:
    case SH_EtchDisabledText:
    case SH_UnderlineShortcut:
    case SH_MenuBar_AltKeyNavigation: // Alt is part of many shortcuts, and must not move the focus into the menu bar.
        return 0;
    case SH_Slider_AbsoluteSetButtons:
        // A left click beside the knob brings it there at once instead of moving by a page, and
        // the drag goes on from that point. `Slider::mousePressEvent` deals with the change of
        // value this causes before the knob counts as held.
        return Qt::LeftButton;
    case SH_Slider_PageSetButtons:
        return Qt::NoButton;
    default:
        return QProxyStyle::styleHint(hint, option, widget, result);
    }
}

QIcon Style::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // Built on the first call and kept. It holds icon and tone pairs rather than finished icons,
    // so `themedIcon` is asked anew on each call.
    static const std::map<StandardPixmap, std::pair<Icon, Tone>> own{
        {SP_MessageBoxInformation, {Icon::info, Palette::accent}},
        {SP_MessageBoxQuestion, {Icon::info, Palette::accent}},
        {SP_MessageBoxWarning, {Icon::warning, Palette::warning}},
        {SP_MessageBoxCritical, {Icon::warning, Palette::record}},
        {SP_ArrowBack, {Icon::arrowLeft, Palette::text}},
        {SP_ArrowForward, {Icon::arrowRight, Palette::text}},
        {SP_FileDialogToParent, {Icon::arrowUp, Palette::text}},
        {SP_FileDialogNewFolder, {Icon::newFolder, Palette::text}},
        {SP_FileDialogListView, {Icon::grid, Palette::text}},
        {SP_FileDialogDetailedView, {Icon::list, Palette::text}},
        {SP_ComputerIcon, {Icon::computer, Palette::secondary}},
        {SP_DirIcon, {Icon::folder, Palette::accent}},
        {SP_DirHomeIcon, {Icon::folder, Palette::accent}},
        {SP_DirClosedIcon, {Icon::folder, Palette::accent}},
        {SP_DirOpenIcon, {Icon::folder, Palette::accent}},
        {SP_FileIcon, {Icon::file, Palette::secondary}},
    };
    const auto found = own.find(icon);
    // An icon that is not in the table comes from Fusion.
    return found == own.end() ? QProxyStyle::standardIcon(icon, option, widget)
                              : themedIcon(found->second.first, found->second.second);
}

} // namespace velisto
