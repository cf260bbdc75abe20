/*
 * Declares a proxy over Fusion that overrides the points where Qt asks a style for painting,
 * geometry, metrics, hints and icons. It has no data members, so each answer comes from the
 * arguments, constants and the base style.
 */
#pragma once

#include <QProxyStyle>

namespace velisto {

/// How Qt's own widgets look: flat and rounded, in the colours of `Palette`. What it leaves alone is Fusion's.
class Style : public QProxyStyle {
    Q_OBJECT

public:
    Style();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

    // Qt hands in the size of the contents and gets back the size of the whole control, padding
    // included.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    // Keep this in step with `drawComplexControl`: it tells Qt where the parts that are painted
    // there can be grabbed.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
};

} // namespace velisto
