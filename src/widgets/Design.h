#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QPalette>

class QVariantAnimation;
class QWidget;

// The colours, fonts, distances and movements of all views. A view never spells out such a value itself.
namespace velisto {

enum class Scheme { light, dark };

Scheme schemeOf(const QPalette& palette);

/// A colour with one value for each scheme. It is resolved while painting, so that it follows the desktop and the
/// dark stage alike. A plain `QColor` is a tone that is the same in both.
class Tone {
public:
    constexpr Tone(QColor light, QColor dark)
        : m_light(light)
        , m_dark(dark)
    {}
    constexpr Tone(QColor fixed)
        : Tone(fixed, fixed)
    {}

    constexpr QColor in(Scheme scheme) const { return scheme == Scheme::dark ? m_dark : m_light; }
    QColor in(const QPalette& palette) const { return in(schemeOf(palette)); }
    QColor on(const QWidget* widget) const;

    bool operator==(const Tone&) const = default;

private:
    QColor m_light;
    QColor m_dark;
};

constexpr QColor rgb(QRgb hex, int alpha = 255)
{
    return {qRed(hex), qGreen(hex), qBlue(hex), alpha};
}

/// `color` with its opacity multiplied.
QColor faded(QColor color, double opacity);

/// `from` at 0, `to` at 1.
QColor mixed(const QColor& from, const QColor& to, double share);

/// The interface around the stage.
namespace Palette {

inline constexpr Tone accent{rgb(0x2567E8), rgb(0x4489FA)};
inline constexpr Tone record{rgb(0xDE3238), rgb(0xF5504F)};
inline constexpr Tone onRecord{rgb(0xFFFFFF)}; ///< Also on the accent colour.
inline constexpr Tone warning{rgb(0xBD5F00), rgb(0xFFA33C)};
inline constexpr Tone ok{rgb(0x1C9650), rgb(0x3CCB76)};
inline constexpr Tone caution{rgb(0xDDA800), rgb(0xF8D146)};
inline constexpr Tone tooLong = record;
inline constexpr Tone removed = record;

inline constexpr Tone text{rgb(0x1A1F28), rgb(0xE9ECF1)};
inline constexpr Tone secondary{rgb(0x616A78), rgb(0x98A2B1)};
inline constexpr Tone disabled{rgb(0xA4ABB6), rgb(0x5C6573)};

inline constexpr Tone surface{rgb(0xF2F3F6), rgb(0x14181F)};
inline constexpr Tone bar{rgb(0xFAFAFC), rgb(0x191E27)}; ///< Toolbar, timeline, headers and footers.
inline constexpr Tone card{rgb(0xFFFFFF), rgb(0x1D232D)};
inline constexpr Tone cardCurrent{rgb(0xE6EEFD), rgb(0x202E46)};
inline constexpr Tone popup{rgb(0xFFFFFF), rgb(0x232A35)};
inline constexpr Tone control{rgb(0xFFFFFF), rgb(0x2D3542)};
inline constexpr Tone field{rgb(0xFFFFFF), rgb(0x11151B)};

// Translucent, so that they suit any background.
inline constexpr Tone hairline{rgb(0x101828, 26), rgb(0xFFFFFF, 22)};
inline constexpr Tone outline{rgb(0x101828, 44), rgb(0xFFFFFF, 30)}; ///< Around controls.
inline constexpr Tone wash{rgb(0x101828, 16), rgb(0xFFFFFF, 18)};    ///< Under the pointer; wells.
inline constexpr Tone track{rgb(0x101828, 36), rgb(0xFFFFFF, 40)};   ///< Of sliders, switches and progress bars.
inline constexpr Tone clear{rgb(0, 0)};

} // namespace Palette

/// The stage is dark in both schemes.
namespace Stage {

inline constexpr QColor background = rgb(0x0D1117);
inline constexpr QColor text = rgb(0xF4F6F8);
inline constexpr QColor upcoming = rgb(0x8E98A7);
inline constexpr QColor done = rgb(0x4A5361);
inline constexpr QColor line = rgb(0x1F2733);
inline constexpr QColor panel = rgb(0x161C26);
inline constexpr QColor scrim = rgb(0, 179);

} // namespace Stage

namespace Typo {

// The text styles, largest first.
QFont largeTitle(QFont::Weight weight = QFont::Normal);
QFont title(QFont::Weight weight = QFont::Normal);
QFont title2(QFont::Weight weight = QFont::Normal);
QFont title3(QFont::Weight weight = QFont::Normal);
QFont headline();
QFont body(QFont::Weight weight = QFont::Normal);
QFont callout(QFont::Weight weight = QFont::Normal);
QFont footnote(QFont::Weight weight = QFont::Normal);
QFont caption(QFont::Weight weight = QFont::Normal);

QFont sized(int points, QFont::Weight weight = QFont::Normal);
QFont monospaced(QFont font);
QFont italic(QFont font);

QFont time();       ///< Time ranges of sections.
QFont tag();        ///< Section names.
QFont columnHead(); ///< Column heads and small headings.
QFont counter();
QFont cardText();
QFont clock(); ///< The timeline's readout; key combinations.
QFont badge();
QFont videoClock();
QFont rowTime();
QFont stageClock();

} // namespace Typo

/// The spacing grid, in points.
namespace Space {

inline constexpr int xs = 4;
inline constexpr int s = 8;
inline constexpr int m = 12;
inline constexpr int l = 16;
inline constexpr int xl = 24;
inline constexpr int xxl = 32;

} // namespace Space

namespace Radius {

inline constexpr int control = 6;
inline constexpr int panel = 8;
inline constexpr int card = 10;

} // namespace Radius

namespace ControlHeight {

inline constexpr int small = 24;
inline constexpr int regular = 28;
inline constexpr int large = 36;

} // namespace ControlHeight

namespace Motion {

struct Curve {
    QEasingCurve::Type easing;
    int milliseconds;
    bool swings = false; ///< There and back, for ever.

    /// Gives `animation` this curve, its duration and its repetition.
    void applyTo(QVariantAnimation& animation) const;
};

inline constexpr Curve ui{QEasingCurve::OutCubic, 250};
inline constexpr Curve level{QEasingCurve::Linear, 50};
inline constexpr Curve blink{QEasingCurve::InOutSine, 600, true};

} // namespace Motion

} // namespace velisto
