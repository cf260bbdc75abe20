#pragma once

#include <QString>

namespace velisto::OtherPrograms {

/// Asks the file manager to show `path` selected; where none answers, opens the folder that holds it.
void reveal(const QString& path);

/// Starts the desktop's own sound settings, or else a mixer. False when the machine has none.
bool openSoundSettings();

} // namespace velisto::OtherPrograms
