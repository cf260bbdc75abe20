/*
 * Resolves the shared design values at the moment of use: a colour by the palette of the widget
 * being painted, a font by its text style, a movement by setting up an animation. A `Tone` asks
 * `schemeOf()` on each call and keeps no scheme, so a repaint is enough to follow a changed
 * palette. The text styles come from `sized()`, some of them passed on through `monospaced()`.
 */
#include "widgets/Design.h"

#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

namespace velisto {

Scheme schemeOf(const QPalette& palette)
{
    // The palette itself decides, so a dark palette on one widget makes just that part dark. A
    // lightness of exactly 0.5 counts as light.
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? Scheme::dark : Scheme::light;
}

QColor Tone::on(const QWidget* widget) const
{
    return in(widget->palette());
}

QColor faded(QColor color, double opacity)
{
    // Multiplies the alpha that is there instead of replacing it: an alpha of 26 at opacity 0.5
    // ends near 13, not near 128.
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

// `share` must lie in 0 to 1. `std::lerp` goes on beyond its ends, and a channel outside 0 to 255
// makes the colour invalid. Halfway from 0 to 255 is 127.5, rounded to 128.
QColor mixed(const QColor& from, const QColor& to, double share)
{
    const auto mix = [share](int a, int b) { return qRound(std::lerp(a, b, share)); };
    return {mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
            mix(from.alpha(), to.alpha())};
}

namespace Typo {

QFont sized(int points, QFont::Weight weight)
{
    QFont font("Inter");
    font.setStyleHint(QFont::SansSerif);
    // Set in pixels, so the text keeps its proportion to the distances in `Space` whatever font
    // resolution the desktop reports.
    font.setPixelSize(points);
    font.setWeight(weight);
    // Full hinting would round every letter's width, which spaces Inter unevenly.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QFont monospaced(QFont font)
{
    font.setFamilies({"JetBrains Mono", "monospace"});
    font.setStyleHint(QFont::Monospace);
    return font;
}

QFont italic(QFont font)
{
    font.setItalic(true);
    return font;
}

// clang-format off
QFont largeTitle(QFont::Weight weight) { return sized(28, weight); }
QFont title(QFont::Weight weight)      { return sized(22, weight); }
QFont title2(QFont::Weight weight)     { return sized(18, weight); }
QFont title3(QFont::Weight weight)     { return sized(15, weight); }
QFont headline()                       { return body(QFont::DemiBold); }
QFont body(QFont::Weight weight)       { return sized(13, weight); }
QFont callout(QFont::Weight weight)    { return sized(12, weight); }
QFont footnote(QFont::Weight weight)   { return sized(11, weight); }
QFont caption(QFont::Weight weight)    { return sized(11, weight); }

QFont time()       { return monospaced(body(QFont::Bold)); }
QFont tag()        { return monospaced(callout(QFont::Medium)); }
QFont columnHead() { return caption(QFont::Bold); }
QFont counter()    { return monospaced(caption()); }
QFont cardText()   { return title3(); }
QFont clock()      { return monospaced(body()); }
QFont badge()      { return monospaced(body(QFont::Bold)); }
QFont videoClock() { return monospaced(title(QFont::DemiBold)); }
QFont rowTime()    { return monospaced(callout(QFont::DemiBold)); } // Qt cannot ask Inter for digits of one width.
QFont stageClock() { return monospaced(largeTitle(QFont::DemiBold)); }
// clang-format on

} // namespace Typo

void Motion::Curve::applyTo(QVariantAnimation& animation) const
{
    // A sine that starts at its lowest point eases there and back in one period.
    animation.setEasingCurve(swings ? QEasingCurve::SineCurve : easing);
    // `milliseconds` is the time for one way, and the sine goes both ways in one loop: 600 becomes
    // a period of 1200.
    animation.setDuration(swings ? 2 * milliseconds : milliseconds);
    // -1 repeats until the animation is stopped.
    animation.setLoopCount(swings ? -1 : 1);
}

} // namespace velisto
