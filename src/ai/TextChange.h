#pragma once

#include "ai/LektoratInput.h"
#include "core/Segment.h"
#include "recording/TakeBook.h"

namespace velisto {

/// A new text for one section or take. Script and takes may have changed between reading and writing, so the target
/// is looked for anew, and one that is gone is passed over.
struct TextChange {
    LektoratInput target; ///< As it was last seen.
    QString text;

    bool operator==(const TextChange&) const = default;
};

/// What happens to a target whose text is no longer the one that was last seen.
enum class NewerText { replace, keep };

/// Both change nothing but texts, and the timed words of a take as its text says (`TakeBook::setText`). They return,
/// for each change that was made, the one that takes it back.
QList<TextChange> applyChanges(Script& script, const QList<TextChange>& changes, NewerText newerText);
QList<TextChange> applyChanges(TakeBook& book, const QList<TextChange>& changes, NewerText newerText);

} // namespace velisto
