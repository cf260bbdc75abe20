#pragma once

#include "model/PrompterModel.h"
#include "widgets/Shapes.h"

namespace velisto {

/// The stage of the reading mode: the script, or the screen that leads to one, and the model's message above it.
class ReadingStage : public Surface {
    Q_OBJECT

public:
    explicit ReadingStage(PrompterModel& model);
};

} // namespace velisto
