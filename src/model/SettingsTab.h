/*
 * Lists the settings tabs and, in the same order, their raw strings.
 */
#pragma once

#include "base/RawValue.h"

namespace velisto {

enum class SettingsTab { allgemein, buehne, aufnahme, obs, ki };

constexpr auto rawValues(SettingsTab)
{
    return std::array{"allgemein", "buehne", "aufnahme", "obs", "ki"};
}

} // namespace velisto
