/*
 * Draws the same thing by two routes into off-screen images and compares the pixels, so the plain
 * route serves as the reference for the other. The box, line and label tests keep one object alive
 * through a run of changing inputs, which makes anything wrongly carried over from an earlier
 * input show up as a difference. A painter has to end before its image is read or painted by
 * another, hence the many small scopes around painters.
 */
#include "widgets/Painting.h"
#include "widgets/Label.h"
#include "widgets/TextLines.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace velisto {
namespace {

// Takes the worst single channel over the whole image instead of a sum: a pixel off by 1 in green
// and 3 in blue gives 3. The loops follow the size of the first image, so the second must be at
// least as large.
int largestDifference(const QImage& one, const QImage& other)
{
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    }
    return largest;
}

// The pixel size grows with the scale, 270 by 60 at 1.5, while the device pixel ratio keeps
// painter coordinates at 180 by 40. The same rectangles therefore serve at any scale. The fill is
// needed because a new QImage starts with undefined pixels.
QImage ground(double scale)
{
    QImage image(QSize(180, 40) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(236, 232, 226));
    return image;
}

TEST(BoxPicture, LooksLikeTheBoxPaintedInPlaceAndFollowsItsColoursAndSize)
{
    struct Look {
        QRect box;
        double radius;
        QColor fill;
        QColor border;
    };
    // The first two looks differ only in their colours, so a picture matched by size and radius
    // alone would fail. The third has a radius far beyond half its height of 30, and the last two
    // leave out the border and the fill in turn.
    const Look looks[] = {
        {{3, 5, 80, 24}, 6, QColor(255, 255, 255), QColor(0, 0, 0, 40)},
        {{3, 5, 80, 24}, 6, QColor(0, 122, 255), QColor(0, 0, 0, 20)},
        {{10, 2, 44, 30}, 99, QColor(0, 0, 0, 18), Qt::transparent},
        {{0, 0, 90, 40}, 10, Qt::transparent, QColor(0, 122, 255)},
    };
    for (const double scale : {1.0, 2.0, 1.5}) {
        // Shared by all looks of one scale, so each look after the first meets a picture already
        // used for another.
        BoxPicture picture;
        for (const Look& look : looks) {
            QImage inPlace = ground(scale);
            {
                QPainter painter(&inPlace);
                paintBox(painter, look.box, look.radius, look.fill, look.border);
            }
            // Once as it is made, once as it is kept.
            for (int time = 0; time < 2; ++time) {
                QImage copied = ground(scale);
                {
                    QPainter painter(&copied);
                    picture.paint(painter, look.box, look.radius, look.fill, look.border);
                }
                // At one pixel a point, the line of one point crosses itself in the corners, and blending there twice
                // rounds differently from blending the copy once.
                EXPECT_LE(largestDifference(inPlace, copied), scale == 1 ? 1 : 0)
                    << scale << ' ' << look.box.width() << ' ' << time;
            }
        }
    }
}

TEST(FillTranslucent, CoversTheBoxAsOneFillDoes)
{
    for (const double scale : {1.0, 2.0}) {
        QImage once(QSize(60, 300) * scale, QImage::Format_ARGB32_Premultiplied);
        once.setDevicePixelRatio(scale);
        once.fill(QColor(20, 30, 40));
        QImage banded = once;
        const QRect box(4, 7, 50, 283);
        // Being translucent, the veil reveals overlaps as well as gaps: red goes from 20 to about
        // 110 under one coat, but to about 165 under two.
        const QColor veil(250, 250, 250, 100);
        // The temporary painter ends with this statement, so the image is finished before the
        // comparison.
        QPainter(&once).fillRect(box, veil);
        {
            QPainter painter(&banded);
            fillTranslucent(painter, box, veil);
        }
        EXPECT_EQ(once, banded) << scale;
    }
}

TEST(ShapedLine, DrawsWhatDrawTextDrawsAndMeasuresAsTheFontDoes)
{
    // Trailing spaces count towards the advance, so the fourth text checks that they are measured
    // too.
    const QString texts[] = {"Übernehmen", "Von Hand anpassen", "W", "mit Leerzeichen  ", "Ein Titel, der nicht passt"};
    const QFont fonts[] = {Typo::body(QFont::Medium), Typo::callout(QFont::Medium), Typo::title3(QFont::DemiBold)};
    const QRect rooms[] = {{7, 0, 160, 28}, {3, 5, 150, 23}, {0, 2, 40, 11}};
    const int flagsOfButtonAndLabels[] = {
        Qt::AlignVCenter | Qt::TextSingleLine,
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceLeftToRight,
        Qt::AlignLeft | Qt::AlignTop | Qt::TextForceLeftToRight | Qt::TextWordWrap,
        Qt::AlignLeft | Qt::AlignBottom,
    };
    for (const double scale : {1.0, 2.0, 1.25}) {
        for (const QFont& font : fonts) {
            // Serves the five texts in turn, and each text again for every room and set of flags,
            // so both a change of text and a repeat are covered.
            ShapedLine line;
            for (const QString& text : texts) {
                const int width = line.width(text, font);
                EXPECT_EQ(width, QFontMetrics(font).horizontalAdvance(text)) << text.toStdString();
                for (const QRect& room : rooms) {
                    for (const int flags : flagsOfButtonAndLabels) {
                        QImage drawn = ground(scale);
                        QImage shaped = drawn;
                        // This painter only lends its device for measuring. It lives until the if
                        // statement ends, which frees the image for the painter below.
                        if (QPainter painter(&shaped);
                            (flags & Qt::TextWordWrap) && !line.fits(painter, text, font, room.width()))
                            continue; // It would take more than one line.
                        {
                            QPainter painter(&drawn);
                            painter.setFont(font);
                            painter.drawText(room, flags, text);
                        }
                        {
                            QPainter painter(&shaped);
                            painter.setFont(font);
                            line.paint(painter, room, flags, text, font);
                        }
                        EXPECT_EQ(drawn, shaped)
                            << scale << ' ' << text.toStdString() << ' ' << room.height() << ' ' << flags;
                    }
                }
            }
        }
    }
}

TEST(Label, DrawsItsTextAnewWhenTheTextTheFontOrTheWidthChanges)
{
    // Grabbing renders the widget without showing it, at the size just set.
    const auto picture = [](Label& label, QSize size) {
        label.resize(size);
        return label.grab().toImage();
    };
    for (const Fit fit : {Fit::whole, Fit::wrap, Fit::elideEnd, Fit::elideMiddle}) {
        Label kept("Abschnitt eins", {.fit = fit});
        // Makes the label draw its first text, so that the changes below meet a label that has
        // already painted.
        std::ignore = picture(kept, {200, 40});
        // From the second row on, each row changes one thing against the row before: the width,
        // then the font, then the text. A failure thus points to the change that went unnoticed.
        const struct {
            QString text;
            QFont font;
            QSize size;
        } changes[] = {
            {"Ein anderer, viel längerer Abschnitt", Typo::body(), {200, 40}},
            {"Ein anderer, viel längerer Abschnitt", Typo::body(), {90, 40}},
            {"Ein anderer, viel längerer Abschnitt", Typo::title3(QFont::DemiBold), {90, 40}},
            {"kurz", Typo::title3(QFont::DemiBold), {90, 40}},
        };
        for (const auto& [text, font, size] : changes) {
            kept.setText(text);
            kept.setFont(font);
            // Built with the final text and font, this label has no earlier state and so gives the
            // expected picture.
            Label fresh(text, {.font = font, .fit = fit});
            EXPECT_EQ(picture(kept, size), picture(fresh, size)) << text.toStdString() << ' ' << size.width();
        }
    }
}

} // namespace
} // namespace velisto
