#pragma once

#include "widgets/Form.h"

namespace velisto {

class PrompterModel;

/// The microphone, the recordings folder, the head image and the film's own sound.
class RecordingSettings : public Form {
public:
    explicit RecordingSettings(PrompterModel& model);
};

} // namespace velisto
