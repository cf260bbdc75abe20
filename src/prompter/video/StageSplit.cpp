/*
 * Divides its area by hand between a video panel at the top and a stage that gets the rest.
 */
#include "prompter/video/StageSplit.h"

#include "base/Numbers.h"

namespace velisto {

StageSplit::StageSplit(QWidget* video, QWidget* stage)
    : m_video(video)
    , m_stage(stage)
{
    video->setParent(this);
    stage->setParent(this);
    place();
}

void StageSplit::setAspect(std::optional<double> aspect)
{
    if (std::exchange(m_aspect, aspect) != aspect)
        place();
}

int StageSplit::videoHeight(QSize room, double aspect)
{
    constexpr double largestShare = 0.45;
    constexpr double narrowestAspect = 0.1;
    // In a room of 800 by 600, an aspect of 4 gives 200, while 1.6 would ask for 500 and is held
    // to 270. The lower bound also keeps a zero aspect from dividing.
    return rounded<int>(std::min(largestShare * room.height(), room.width() / std::max(narrowestAspect, aspect)));
}

void StageSplit::place()
{
    const int top = m_aspect ? videoHeight(size(), *m_aspect) : 0;
    m_video->setGeometry(0, 0, width(), top);
    m_video->setVisible(m_aspect.has_value());
    m_stage->setGeometry(0, top, width(), height() - top);
}

} // namespace velisto
