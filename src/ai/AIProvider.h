#pragma once

#include "base/RawValue.h"

namespace velisto {

enum class AIProvider {
    ollama, ///< An Ollama server, usually on this machine.
    apple,  ///< The system model, run inside this process.
    claude, ///< The Anthropic Messages API.
};

constexpr auto rawValues(AIProvider)
{
    return std::array{"ollama", "apple", "claude"};
}

QString providerTitle(AIProvider provider);

/// Tells the user where texts and stills go.
QString privacyNote(AIProvider provider);

} // namespace velisto
