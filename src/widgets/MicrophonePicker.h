#pragma once

#include "widgets/Picker.h"

namespace velisto {

class Recorder;

/// Chooses the recorder's input. It is disabled during a run.
class MicrophonePicker : public Picker {
    Q_OBJECT

public:
    explicit MicrophonePicker(Recorder& recorder);
};

} // namespace velisto
