#pragma once

#include <QString>

#include <array>

/// What the menus, the toolbar, the hot keys and the settings window offer for the display.
namespace velisto::DisplayChoices {

inline constexpr double smallestFont = 20;
inline constexpr double largestFont = 110;
inline constexpr double fontStep = 4;

inline constexpr std::array rates{0.8, 0.9, 1.0, 1.1, 1.2};
inline constexpr std::array opacities{1.0, 0.9, 0.8, 0.7, 0.6, 0.5};

/// The help text of the controls for `hideFromCapture`, which are disabled.
inline constexpr auto whyNotHiddenFromCapture =
    "Unter X11 und Wayland kann ein Programm sein Fenster nicht vor Bildschirmaufnahmen verbergen.";

/// The help texts of the controls for `floating` and `opacity` where the desktop lets a program do neither.
inline constexpr auto whyNotFloating =
    "Unter Wayland kann ein Programm sein Fenster nicht selbst über allen anderen halten.";
inline constexpr auto whyNotTranslucent =
    "Unter Wayland kann ein Programm die Deckkraft seines Fensters nicht selbst ändern.";

/// The entry of `opacities` that stands for a stored value; of two that are equally near, the larger.
double nearestOpacity(double opacity);

/// 0.8 is "80 %".
QString percent(double share);

} // namespace velisto::DisplayChoices
