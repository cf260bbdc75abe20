/*
 * Checks that localWording puts this desktop's names for keys and programs into texts written for
 * another.
 */
#include "platform/desktop/Wording.h"

#include "support/Support.h"

namespace velisto {

TEST(Wording, NamesTheKeysAndPlacesOfThisDesktop)
{
    // ⌘ and ⌃ both become Strg, which comes first whatever the order of the symbols: ⇧⌘N turns
    // into Strg+Umschalt+N.
    const std::pair<const char*, const char*> cases[] = {
        {"(⇧⌘N)", "(Strg+Umschalt+N)"},
        {"(⌘⌫, ⌃⌥⌫)", "(Strg+Rücktaste, Strg+Alt+Rücktaste)"},
        {"⌃⌥ Leertaste", "Strg+Alt+Leertaste"},
        {"Aufnahmen im Finder zeigen", "Aufnahmen im Dateimanager zeigen"},
        {"Apple Intelligence ist nicht bereit (", "Das Systemmodell ist nicht bereit ("},
        {"Apple Intelligence (auf dem Gerät)", "Systemmodell (auf dem Gerät)"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(localWording(text), expected);
}

} // namespace velisto
