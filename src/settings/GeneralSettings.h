#pragma once

#include "widgets/Form.h"

namespace velisto {

class PrompterModel;

/// The open project and script, and the keys that work from any program.
class GeneralSettings : public Form {
public:
    explicit GeneralSettings(PrompterModel& model);
};

} // namespace velisto
