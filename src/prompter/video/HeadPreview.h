#pragma once

#include "recording/CameraRecorder.h"
#include "widgets/AccessibleContent.h"

#include <QWidget>

#include <optional>

namespace velisto {

/// Lies exactly over the film's picture and shows, live, where the head image will be. Its frame is moved by dragging
/// and resized by the handle in its corner; the layout is stored when the drag ends.
class HeadPreview : public QWidget {
    Q_OBJECT

public:
    explicit HeadPreview(CameraRecorder& camera);

    void setMirrored(bool mirrored);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override { refresh(); }

private:
    class Grip;

    HeadLayout shownLayout() const { return m_live.value_or(m_camera.head()); }
    bool showsPicture() const;
    /// Between the canvas and the screen, in either direction.
    QTransform mirror() const;

    void refresh();
    void moveBy(QPointF translation);
    void resizeBy(QPointF translation);
    /// The size of the head image, as a share of the picture's height.
    std::optional<AccessibleValue> sizeValue() const;
    void setSize(double share);
    void drop();
    void paintContent(QPainter& painter, const QRectF& box, const QPainterPath& outline) const;

    CameraRecorder& m_camera;
    bool m_isMirrored = false;
    std::optional<HeadLayout> m_live; ///< During a drag.
    Grip* m_frame;
    Grip* m_handle;
};

} // namespace velisto
