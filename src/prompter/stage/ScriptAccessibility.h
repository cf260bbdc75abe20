#pragma once

namespace velisto {

/// Lets screen readers see the sections of a `ScriptColumn`, which are painted rather than widgets, as buttons.
/// May be called any number of times.
void installScriptAccessibility();

} // namespace velisto
