/*
 * Gives each provider its German title and privacy note for the user; wording that is tied to
 * Apple's platform goes through `localWording`.
 */
#include "ai/AIProvider.h"

#include "platform/desktop/Wording.h"

namespace velisto {

QString providerTitle(AIProvider provider)
{
    switch (provider) {
    case AIProvider::ollama:
        return "Lokal über Ollama";
    case AIProvider::apple:
        return localWording("Apple Intelligence (auf dem Gerät)");
    case AIProvider::claude:
        return "Claude (Anthropic API)";
    }
    // Each case returns, so only a value outside the enumeration could get here. A new provider
    // needs a case in both switches.
    Q_UNREACHABLE();
}

QString privacyNote(AIProvider provider)
{
    switch (provider) {
    case AIProvider::ollama:
        return localWording("Daten bleiben auf diesem Mac (bzw. bei der eingetragenen Ollama-Adresse).");
    case AIProvider::apple:
        return localWording("Daten bleiben auf diesem Mac.");
    case AIProvider::claude:
        return "Text und Standbilder gehen an Anthropic (USA).";
    }
    Q_UNREACHABLE();
}

} // namespace velisto
