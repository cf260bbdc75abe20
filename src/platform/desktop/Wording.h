#pragma once

#include <QString>

namespace velisto {

/// Puts the keys and places of a Linux desktop into one of the program's own texts: "(⇧⌘N)" reads
/// "(Strg+Umschalt+N)". It takes a literal, so that a user's text or a file name can never pass through it.
QString localWording(const char* text);

} // namespace velisto
