#pragma once

#include "model/PrompterModel.h"
#include "widgets/Shapes.h"

namespace velisto {

/// Below the stage: the film time, a slider over the film, and where the time comes from.
class TimelineBar : public Surface {
    Q_OBJECT

public:
    explicit TimelineBar(PrompterModel& model);
};

} // namespace velisto
