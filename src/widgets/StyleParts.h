/*
 * Free functions that paint one control each into the option's rectangle, next to a few that
 * answer questions `Style` also has to ask. Those are shared so that measuring, hit testing and
 * painting cannot drift apart.
 */
#pragma once

#include <QStyleOption>

/// The pieces that `Style` is drawn from.
namespace velisto::StyleParts {

// Also the size of a check box and the base of the slider metrics in `Style::pixelMetric`;
// changing it moves them together.
inline constexpr int knobSize = 16;
inline constexpr int comboArrowWidth = 24;

void pushButton(QPainter& painter, const QStyleOption& option);
bool isDefaultButton(const QStyleOption& option);
void toolButton(QPainter& painter, const QStyleOption& option);
void field(QPainter& painter, const QStyleOption& option);
void comboBox(QPainter& painter, const QStyleOptionComboBox& option);
void checkBox(QPainter& painter, const QStyleOption& option);
void slider(QPainter& painter, const QStyleOptionSlider& option);
QRect sliderPart(const QStyleOptionSlider& option, QStyle::SubControl part);
void scrollBar(QPainter& painter, const QStyleOptionSlider& option);
QRect scrollBarPart(const QStyleOptionSlider& option, QStyle::SubControl part);
void progressBar(QPainter& painter, const QStyleOptionProgressBar& option);
void header(QPainter& painter, const QStyleOption& option);

void popupPanel(QPainter& painter, const QStyleOption& option);
void menuItem(QPainter& painter, const QStyleOptionMenuItem& option);
// Reads the font and text from the option, so both must be filled in, not just `contents`.
QSize menuItemSize(const QStyleOptionMenuItem& option, const QSize& contents);
void menuBarItem(QPainter& painter, const QStyleOptionMenuItem& option);

} // namespace velisto::StyleParts
