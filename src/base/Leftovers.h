#pragma once

#include "base/OwnFolders.h"

namespace velisto {

/// Removes the hidden files that writers of this program left in the own folders and the folders in them when they
/// were killed, and only those: a file that a writer still holds stays, and no link is followed.
void removeLeftovers(const OwnFolders& own);

} // namespace velisto
