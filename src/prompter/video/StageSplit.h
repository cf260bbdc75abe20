#pragma once

#include <QWidget>

namespace velisto {

/// The video panel above the stage, as tall as the film's proportions ask, but never the larger part.
/// Whatever the two would like, they get the room that there is.
class StageSplit : public QWidget {
    Q_OBJECT

public:
    StageSplit(QWidget* video, QWidget* stage);

    /// Without an aspect the video panel is hidden.
    void setAspect(std::optional<double> aspect);

    static int videoHeight(QSize room, double aspect);

    QSize sizeHint() const override { return {760, 420}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place();

    QWidget* m_video;
    QWidget* m_stage;
    std::optional<double> m_aspect;
};

} // namespace velisto
