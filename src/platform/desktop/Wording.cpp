/*
 * Rewrites texts worded for a Mac to suit this desktop, by replacing fixed phrases. Each pair
 * works on the result of the pairs before it, so the table's order is part of its meaning. A
 * phrase must match to the letter: if a text is reworded elsewhere, its pair here no longer
 * applies.
 */
#include "platform/desktop/Wording.h"

#include <utility>

namespace velisto {

namespace {

/// Applied from top to bottom, so a longer phrase stands before its parts.
constexpr std::pair<const char*, const char*> replacements[] = {
    {"⌃⌥ ", "Strg+Alt+"},
    {"⇧⌘", "Strg+Umschalt+"},
    {"⌥⌘", "Strg+Alt+"},
    {"⌘", "Strg+"},
    {"⌃", "Strg+"},
    {"⌥", "Alt+"},
    {"⇧", "Umschalt+"},
    {"⌫", "Rücktaste"},

    {"Schalte unter Systemeinstellungen → Tastatur → Diktat das Diktat für Deutsch ein, dann lädt macOS es.",
     "Wähle „Text neu erkennen“ und dann „Laden“."},
    {"Schalte unter Systemeinstellungen → Tastatur → Diktat das Diktat für Deutsch ein.",
     "Sie braucht einen Prozessor mit AVX2."},
    {"Erlaube sie unter Systemeinstellungen → Datenschutz & Sicherheit → Spracherkennung.",
     "Prüfe die Zugriffsrechte des Sprachmodells."},
    {"Erlaube Velisto das Mikrofon unter Datenschutz & Sicherheit",
     "Erlaube Velisto das Mikrofon in den Toneinstellungen"},
    {"Meist fehlt nach einem Update die Freigabe. Schalte Velisto unter Datenschutz & Sicherheit > Mikrofon aus und wieder ein",
     "Meist ist es stummgeschaltet. Schalte es in den Toneinstellungen wieder ein"},
    {"Ist Velisto unter Systemeinstellungen > Datenschutz & Sicherheit > Mikrofon erlaubt?",
     "Ist es in den Toneinstellungen stummgeschaltet?"},
    {"Erlaube sie unter Datenschutz & Sicherheit.", "Dein Benutzerkonto muss zur Gruppe „video“ gehören."},

    {"Finder", "Dateimanager"},
    {"diesem Mac", "diesem Rechner"},
    {"macOS", "Velisto"},
    {"Apple Intelligence ist", "Das Systemmodell ist"},
    {"Apple Intelligence", "Systemmodell"},
};

} // namespace

QString localWording(const char* text)
{
    // Read as UTF-8, like the table, or the key signs would not match.
    QString result(text);
    // "⇧⌘S" becomes "Strg+Umschalt+S". With "⌘" first it would end as "Umschalt+Strg+S".
    for (const auto& [from, to] : replacements)
        result.replace(QString(from), QString(to));
    return result;
}

} // namespace velisto
