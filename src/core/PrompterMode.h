#pragma once

#include "base/RawValue.h"

namespace velisto {

enum class PrompterMode {
    lesen, ///< The script scrolls past the reading line in step with the film.
    frei,  ///< The speaker talks freely; each stretch between start and stop becomes a free take.
};

constexpr auto rawValues(PrompterMode)
{
    return std::array{"lesen", "frei"};
}

} // namespace velisto
