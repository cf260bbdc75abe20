/*
 * Plays the pointer and the screen reader against the head picture that lies over the film, and
 * compares what is on the screen with the layout stored in the model. A drag runs from grab to
 * release, and storedBox tells whether the model has changed in between. Several tests repeat a
 * drag with the film mirrored, where screen and stored layout run in opposite directions.
 */
#include "prompter/video/HeadPreview.h"

#include "prompter/video/StageVideo.h"
#include "support/ModelFixture.h"
#include "support/Views.h"

#include <QAccessible>
#include <QTest>

namespace velisto {
namespace {

constexpr auto placeholder = "Kopfbild, Kamera einschalten";
constexpr auto handle = "Größe des Kopfbilds";

struct HeadPreviewTest : ModelFixture {
    HeadPreviewTest()
    {
        model.camera.enabled = true;
        // At 0.4 of the 450 pixels of film height the box is 180 high and, at 3 to 4, 135 wide.
        model.camera.head = {HeadShape::hochformat, {}, 0.4, 0.333, 0.505};
        showView(panel, {816, 466}); // Leaves 800 by 450 for the film.
    }

    /// Presses in the middle of a grip and moves the pointer in two steps.
    QWidget& grab(const QString& name, QPoint way)
    {
        QWidget& grip = named(panel, name);
        // The way is laid out on the screen and mapped back at each step, because the grip may
        // move along with the pointer.
        const QPoint start = grip.mapToGlobal(grip.rect().center());
        QTest::mousePress(&grip, Qt::LeftButton);
        for (const QPoint place : {start + way / 2, start + way})
            QTest::mouseMove(&grip, grip.mapFromGlobal(place));
        return grip;
    }

    void drag(const QString& name, QPoint way) { QTest::mouseRelease(&grab(name, way), Qt::LeftButton); }

    QRect storedBox() const { return model.camera.head().rect(preview.size()).toRect(); }
    QRgb shownAt(QPoint place) { return pictureOf(preview).pixel(place); }

    // The panel must be declared before preview, which is looked up inside it.
    StageVideo panel{model};
    HeadPreview& preview = *panel.findChild<HeadPreview*>();
};

TEST_F(HeadPreviewTest, AClickStartsTheCameraWhosePictureFillsTheBoxAsInAMirror)
{
    // Two pixels still count as a click: the camera opens and the box stays where it was.
    drag(placeholder, {2, 2});
    EXPECT_TRUE(camera.openDevice);
    EXPECT_EQ(model.camera.head().x, 0.333);

    camera.livePicture = QImage(640, 360, QImage::Format_RGB32);
    camera.livePicture.fill(Qt::blue);
    // Green is the left half of the camera picture, so a mirror shows it on the right. The unnamed
    // painter ends with this statement, before the picture is announced.
    QPainter(&camera.livePicture).fillRect(0, 0, 320, 360, Qt::green);
    emit camera.opened();
    EXPECT_FALSE(findNamed(panel, placeholder));

    const QRect box = storedBox();
    const int y = box.center().y();
    EXPECT_EQ(shownAt({box.left() + 2, y}), QColor(Qt::blue).rgb());
    EXPECT_EQ(shownAt({box.right() - 2, y}), QColor(Qt::green).rgb());
    // Two pixels outside the box the picture must have ended.
    EXPECT_NE(shownAt({box.left() - 2, y}), QColor(Qt::blue).rgb());
    EXPECT_NE(shownAt({box.right() + 2, y}), QColor(Qt::green).rgb());

    model.camera.enabled = false;
    EXPECT_FALSE(findNamed(panel, handle));
}

TEST_F(HeadPreviewTest, TheFrameFollowsThePointerAndIsStoredOnRelease)
{
    for (const bool mirrored : {false, true}) {
        model.mirror = mirrored;
        const QRect stored = storedBox();
        const QPoint shown = named(panel, placeholder).pos();

        QWidget& frame = grab(placeholder, {60, -40});
        EXPECT_EQ(frame.pos() - shown, QPoint(60, -40)) << mirrored;
        // The frame has moved on the screen, but nothing is stored while the button is down.
        EXPECT_EQ(storedBox(), stored);

        QTest::mouseRelease(&frame, Qt::LeftButton);
        // In a mirrored film, 60 to the right on the screen is 60 to the left in the stored
        // layout.
        EXPECT_EQ(storedBox(), stored.translated(mirrored ? -60 : 60, -40));
    }
    EXPECT_FALSE(camera.openDevice);
}

TEST_F(HeadPreviewTest, TheHandleResizesFromTheOppositeCorner)
{
    const QRect before = storedBox();
    drag(handle, {15, 5});
    // The way to the side decides: 135 + 15 gives 150 wide and so 200 high, while 5 down would
    // give only 185.
    EXPECT_EQ(storedBox(), QRect(before.topLeft(), QSize(150, 200)));

    model.mirror = true;
    drag(handle, {30, -100});
    // Mirrored, a pull to the right makes the box narrower: 150 - 30 gives 120 by 160. The 100
    // upwards do not shrink it further.
    EXPECT_EQ(storedBox(), QRect(before.topLeft(), QSize(120, 160)));
}

TEST_F(HeadPreviewTest, AScreenReaderSetsTheSizeAtTheHandleAndStartsTheCameraAtTheFrame)
{
    const QRect before = storedBox();
    QAccessibleInterface* grip = QAccessible::queryAccessibleInterface(&named(panel, handle));
    ASSERT_NE(grip->valueInterface(), nullptr);
    EXPECT_EQ(grip->role(), QAccessible::Button);
    EXPECT_DOUBLE_EQ(grip->valueInterface()->currentValue().toDouble(), 0.4);
    grip->valueInterface()->setCurrentValue(0.5);
    // Half of 450 is 225, and three quarters of that is 168.75, rounded to 169.
    EXPECT_EQ(storedBox(), QRect(before.topLeft(), QSize(169, 225)));
    grip->valueInterface()->setCurrentValue(2.0);
    // Values beyond the range end at the largest size instead of being refused.
    EXPECT_DOUBLE_EQ(model.camera.head().size, HeadLayout::largestSize);

    QAccessible::queryAccessibleInterface(&named(panel, placeholder))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(camera.openDevice);
}

TEST_F(HeadPreviewTest, TheBadgesMakeRoomForALowHead)
{
    EXPECT_LT(named(panel, "Videoton aus").y(), panel.height() / 2);
    drag(placeholder, {0, -20});
    // Raising the head by 20 pixels is enough to send the badge from the upper to the lower half.
    EXPECT_GT(named(panel, "Videoton aus").y(), panel.height() / 2);
}

} // namespace
} // namespace velisto
