#pragma once

#include "widgets/Form.h"

namespace velisto {

class PrompterModel;

/// How the script is shown and how its window behaves.
class StageSettings : public Form {
public:
    explicit StageSettings(PrompterModel& model);
};

} // namespace velisto
