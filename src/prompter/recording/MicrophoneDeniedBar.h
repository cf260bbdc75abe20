#pragma once

#include "widgets/Shapes.h"

namespace velisto {

class Button;
class PrompterModel;

/// The banner under the stage for a microphone that is refused or delivers only silence.
class MicrophoneDeniedBar : public Surface {
    Q_OBJECT

public:
    explicit MicrophoneDeniedBar(PrompterModel& model);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Button* m_settings;
};

} // namespace velisto
