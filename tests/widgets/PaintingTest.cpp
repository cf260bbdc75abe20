#include "widgets/Painting.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace velisto {
namespace {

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

QImage ground(double scale)
{
    QImage image(QSize(90, 40) * scale, QImage::Format_ARGB32_Premultiplied);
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
    const Look looks[] = {
        {{3, 5, 80, 24}, 6, QColor(255, 255, 255), QColor(0, 0, 0, 40)},
        {{3, 5, 80, 24}, 6, QColor(0, 122, 255), QColor(0, 0, 0, 20)},
        {{10, 2, 44, 30}, 99, QColor(0, 0, 0, 18), Qt::transparent},
        {{0, 0, 90, 40}, 10, Qt::transparent, QColor(0, 122, 255)},
    };
    for (const double scale : {1.0, 2.0, 1.5}) {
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
        const QColor veil(250, 250, 250, 100);
        QPainter(&once).fillRect(box, veil);
        {
            QPainter painter(&banded);
            fillTranslucent(painter, box, veil);
        }
        EXPECT_EQ(once, banded) << scale;
    }
}

} // namespace
} // namespace velisto
