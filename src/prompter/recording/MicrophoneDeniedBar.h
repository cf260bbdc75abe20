#pragma once

#include "widgets/Shapes.h"

namespace velisto {

class PrompterModel;

/// The banner under the stage for a microphone that is refused or delivers only silence.
class MicrophoneDeniedBar : public Surface {
    Q_OBJECT

public:
    explicit MicrophoneDeniedBar(PrompterModel& model);
};

} // namespace velisto
