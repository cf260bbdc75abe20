/*
 * Shows the speaker's head picture in its frame and lets the user move and resize it. Two
 * invisible grips, over the frame and over its round handle, turn the mouse into translations.
 * From these moveBy() and resizeBy() derive a provisional layout in m_live, and drop() stores it
 * in the camera on release. Layouts are kept unmirrored; mirror() maps them for grips and painting
 * alike, so that both stay in the same place.
 */
#include "prompter/video/HeadPreview.h"

#include "core/Snapshot.h"
#include "recording/HeadOutline.h"
#include "widgets/AccessibleContent.h"
#include "widgets/Icon.h"
#include "widgets/PlainText.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>

namespace velisto {

namespace {

constexpr double lineWidth = 2;
constexpr double dashLength = 8;
constexpr double handleSize = 14;
// A click on the frame starts the preview, so a press may wander almost 4 pixels and still be one.
// The handle has no click handler here and drags from 1 pixel on.
constexpr double moveThreshold = 4;
constexpr double resizeThreshold = 1;
constexpr double sizeStep = 0.01;
constexpr auto dragHelp = "Ziehen verschiebt das Kopfbild, der Griff unten rechts ändert die Größe";

// The circle touches the box's right and bottom edges from inside: with these at 200 and 150 it
// spans 186 to 200 and 136 to 150.
QPainterPath handleOf(const QRectF& box)
{
    QPainterPath circle;
    circle.addEllipse(box.right() - handleSize, box.bottom() - handleSize, handleSize, handleSize);
    return circle;
}

QPen outlinePen(HeadShape shape, const QColor& color)
{
    QPen pen(color, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt counts dashes in pen widths, so 8 pixels at a width of 2 are given as 4.
    if (shape == HeadShape::freigestellt)
        pen.setDashPattern({dashLength / lineWidth, dashLength / lineWidth});
    return pen;
}

} // namespace

/// An invisible button of any shape. A press that wanders far enough becomes a drag and is no click. What a drag
/// changes, a screen reader may set as its value.
class HeadPreview::Grip : public QAbstractButton, public AccessibleContent {
public:
    using Drag = void (HeadPreview::*)(QPointF translation);
    /// The grip's value: what it shows, and what sets it.
    struct Value {
        std::optional<AccessibleValue> (HeadPreview::*shown)() const;
        void (HeadPreview::*set)(double value);
    };

    Grip(HeadPreview* preview, double threshold, Drag drag, std::optional<Value> value = {})
        : QAbstractButton(preview)
        , m_preview(*preview)
        , m_threshold(threshold)
        , m_drag(drag)
        , m_value(value)
        , m_press{QAccessibleActionInterface::pressAction(), [this] { click(); }}
    {
        setFocusPolicy(Qt::NoFocus);
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QList<AccessibleAction> accessibleActions() const override { return {m_press}; }
    std::optional<AccessibleValue> accessibleValue() const override
    {
        // The arrow binds tighter than the member access before it, so the function is first taken
        // from the value and then called on the preview.
        return m_value ? (m_preview.*m_value->shown)() : std::nullopt;
    }
    void setAccessibleValue(double value) override
    {
        if (m_value)
            (m_preview.*m_value->set)(value);
    }

    /// In the preview's coordinates.
    void setArea(const QPainterPath& area)
    {
        m_area = area;
        // Rounded outwards, so that no edge of the shape falls outside the widget. What is too
        // much at the corners is refused by hitButton().
        setGeometry(area.boundingRect().toAlignedRect());
    }

protected:
    void paintEvent(QPaintEvent*) override {}
    bool hitButton(const QPoint& position) const override { return m_area.contains(mapToParent(position)); }

    void mousePressEvent(QMouseEvent* event) override
    {
        QAbstractButton::mousePressEvent(event);
        // The base class accepts only a left press that hitButton() confirms. Other presses leave
        // no starting point, and moves without one are ignored.
        if (event->isAccepted())
            m_pressedAt = event->globalPosition();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_pressedAt)
            return;
        const QLineF way(*m_pressedAt, event->globalPosition());
        // Once the button is up, it stays up: the release brings no click, and moves back within
        // the threshold still count. With a threshold of 4, a way of (3, 0) does nothing, (3, 3)
        // starts the drag, and (1, 0) after that is reported too. The base class's move handler is
        // left out because it would press the button down again.
        if (way.length() >= m_threshold)
            setDown(false);
        if (!isDown())
            (m_preview.*m_drag)(way.p2() - way.p1());
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_pressedAt.reset();
        // After a plain click m_live is empty and this changes nothing.
        m_preview.drop();
        QAbstractButton::mouseReleaseEvent(event);
    }

private:
    HeadPreview& m_preview;
    const double m_threshold;
    const Drag m_drag;
    const std::optional<Value> m_value;
    const AccessibleAction m_press;
    QPainterPath m_area;
    std::optional<QPointF> m_pressedAt; ///< On the screen, because the grip moves along.
};

// The handle must be created after the frame. Later siblings lie on top, and only there does it
// get the presses where the two overlap.
HeadPreview::HeadPreview(CameraRecorder& camera)
    : m_camera(camera)
    , m_frame(new Grip(this, moveThreshold, &HeadPreview::moveBy))
    , m_handle(new Grip(this, resizeThreshold, &HeadPreview::resizeBy,
                        Grip::Value{&HeadPreview::sizeValue, &HeadPreview::setSize}))
{
    m_frame->setCursor(Qt::OpenHandCursor);
    connect(m_frame, &Grip::clicked, &camera, &CameraRecorder::startPreview);
    m_handle->setAccessibleName("Größe des Kopfbilds");
    setHelp(m_handle, dragHelp);

    connect(&camera.camera(), &Camera::pictureChanged, this, [this] { update(m_frame->geometry()); });
    observe({&camera}, this, [this] { refresh(); });
}

void HeadPreview::setMirrored(bool mirrored)
{
    if (std::exchange(m_isMirrored, mirrored) != mirrored)
        refresh();
}

bool HeadPreview::showsPicture() const
{
    using enum CameraRecorder::State;
    // A snapshot folder rules out the live picture in any camera state, and the placeholder is
    // painted instead.
    return (m_camera.state() == preview || m_camera.state() == recording) && !Snapshot::folder();
}

QTransform HeadPreview::mirror() const
{
    // Turns x into width - x and is its own inverse, so the same mapping leads to the screen and
    // back: in a width of 400, 100 becomes 300 and 300 becomes 100.
    return m_isMirrored ? QTransform(-1, 0, 0, 1, width(), 0) : QTransform();
}

void HeadPreview::refresh()
{
    // A drag cut short by switching the camera off must not be stored by a later drop().
    if (!m_camera.enabled())
        m_live.reset();
    const HeadLayout layout = shownLayout();
    const QRectF box = layout.rect(size());

    m_frame->setVisible(m_camera.enabled());
    m_frame->setArea(mirror().map(headOutline(layout.shape, box)));
    m_frame->setAccessibleName(showsPicture() ? "Kopfbild" : "Kopfbild, Kamera einschalten");
    setHelp(m_frame, showsPicture() ? dragHelp : "Kamera einschalten, um den Bildausschnitt zu prüfen");

    m_handle->setVisible(m_camera.enabled());
    m_handle->setArea(mirror().map(handleOf(box)));
    // In the mirrored view the handle sits at the bottom left, where the other diagonal is the one
    // to pull.
    m_handle->setCursor(m_isMirrored ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
    update();
}

void HeadPreview::moveBy(QPointF translation)
{
    // The translation counts from the press, so it is added to the stored layout and not to
    // m_live, which would add it up again with each move. Mirrored in a width of 400, a centre at
    // 100 appears at 300; 20 to the right makes 320, which maps back to 80.
    const QPointF centreOnScreen = mirror().map(m_camera.head().rect(size()).center());
    m_live = m_camera.head().moved(mirror().map(centreOnScreen + translation), size());
    refresh();
}

void HeadPreview::resizeBy(QPointF translation)
{
    const QRectF box = m_camera.head().rect(size());
    const double widening = m_isMirrored ? -translation.x() : translation.x();
    // The sideways way is converted to height by the box's proportions, and the larger growth
    // wins. For a box of 100 × 200, a pull of (10, 5) gives 20 against 5, so the height grows by
    // 20 while the top left corner is kept as the anchor.
    const double growth = std::max(widening * box.height() / box.width(), translation.y());
    m_live = m_camera.head().resized(box.height() + growth, box.topLeft(), size());
    refresh();
}

std::optional<AccessibleValue> HeadPreview::sizeValue() const
{
    return AccessibleValue{m_camera.head().size, HeadLayout::smallestSize, HeadLayout::largestSize, sizeStep};
}

void HeadPreview::setSize(double share)
{
    // As with the handle, the frame grows to the right and downwards.
    const QRectF box = m_camera.head().rect(size());
    // The share is one of the preview's height: 0.25 at a height of 800 asks for a box 200 high.
    // There is no drag to finish, so the result is stored at once.
    m_camera.head = m_camera.head().resized(share * height(), box.topLeft(), size());
}

void HeadPreview::drop()
{
    // Emptied before the layout is stored, so that a refresh caused by storing it no longer finds
    // the provisional one.
    if (const auto dropped = std::exchange(m_live, std::nullopt))
        m_camera.head = *dropped;
}

void HeadPreview::paintEvent(QPaintEvent*)
{
    if (!m_camera.enabled())
        return;
    const HeadLayout layout = shownLayout();
    const QRectF box = layout.rect(size());
    const QPainterPath outline = headOutline(layout.shape, box);
    const bool isRecording = m_camera.state() == CameraRecorder::State::recording;

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // From here on everything is painted in unmirrored coordinates. The outline and the handle
    // come after the content, which would otherwise cover them.
    painter.setTransform(mirror());
    paintContent(painter, box, outline);
    painter.strokePath(outline, outlinePen(layout.shape, isRecording ? Palette::record.in(Scheme::dark) : Stage::line));
    painter.fillPath(handleOf(box), Stage::text);
    painter.strokePath(handleOf(box), QPen(Stage::background));
}

void HeadPreview::paintContent(QPainter& painter, const QRectF& box, const QPainterPath& outline) const
{
    const QImage picture = showsPicture() ? m_camera.camera().picture() : QImage();
    if (picture.isNull()) {
        painter.fillPath(outline, Stage::panel);
        // In a narrow frame the symbol shrinks to half the box's width.
        const double extent = std::min<double>(QFontInfo(Typo::videoClock()).pixelSize(), box.width() / 2);
        QRectF symbol(0, 0, extent, extent);
        symbol.moveCenter(box.center());
        paintIcon(painter, Icon::person, symbol, Stage::upcoming);
        return;
    }
    // Speakers see themselves as in a mirror. A brush gives a smooth edge, which a clip path does not.
    const QSize fill =
        picture.size().scaled((box.size() * devicePixelRatio()).toSize(), Qt::KeepAspectRatioByExpanding);
    // Scaled in device pixels until it covers the box; the outline cuts off the excess. A picture
    // of 1280 × 720 for a box of 100 × 100 at a pixel ratio of 2 becomes 355 × 200.
    QBrush brush(picture.scaled(fill, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Works from the last step to the first: the picture's centre goes to the origin, is flipped
    // and brought back to logical pixels, then moved to the box's centre. When the painter is
    // mirrored as well, the two flips cancel out.
    brush.setTransform(QTransform::fromTranslate(box.center().x(), box.center().y())
                           .scale(-1 / devicePixelRatio(), 1 / devicePixelRatio())
                           .translate(-fill.width() / 2.0, -fill.height() / 2.0));
    painter.fillPath(outline, brush);
}

} // namespace velisto
