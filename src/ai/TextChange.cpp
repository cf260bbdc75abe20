#include "ai/TextChange.h"

#include <algorithm>

namespace velisto {

namespace {

/// The section with the target's text that shares its name or its start. Among twins, the one that shares most.
Segment* findByText(Script& script, const LektoratInput& target)
{
    Segment* best = nullptr;
    std::tuple<bool, bool, bool> bestLikeness;
    for (qsizetype i = 0; i < script.size(); ++i) {
        Segment& section = script[i];
        const bool sameName = section.szene == target.szene;
        const bool sameStart = section.start == target.start;
        const std::tuple likeness{sameName, sameStart, i == target.position};
        if (section.text == target.text && (sameName || sameStart) && likeness > bestLikeness) {
            best = &section;
            bestLikeness = likeness;
        }
    }
    return best;
}

/// Only a name that told the section apart then, and still does, can be trusted.
Segment* findByName(Script& script, const LektoratInput& target)
{
    if (target.id != target.szene || std::ranges::count(script, target.szene, &Segment::szene) != 1)
        return nullptr;
    return &*std::ranges::find(script, target.szene, &Segment::szene);
}

/// The change that brings `text` back once `change` is made.
TextChange wayBack(const QString& text, const TextChange& change)
{
    TextChange back{change.target, text};
    back.target.text = change.text;
    return back;
}

} // namespace

QList<TextChange> applyChanges(Script& script, const QList<TextChange>& changes, NewerText newerText)
{
    QList<TextChange> back;
    for (const TextChange& change : changes) {
        Segment* section = newerText == NewerText::replace ? findByName(script, change.target) : nullptr;
        if (!section)
            section = findByText(script, change.target);
        if (!section)
            continue;
        back.append(wayBack(section->text, change));
        section->text = change.text;
    }
    return back;
}

QList<TextChange> applyChanges(TakeBook& book, const QList<TextChange>& changes, NewerText newerText)
{
    QList<TextChange> back;
    for (const TextChange& change : changes) {
        FreeTake* take = book.find(change.target.takeID);
        if (!take || (newerText == NewerText::keep && take->text != change.target.text))
            continue;
        back.append(wayBack(take->text, change));
        book.setText(take->id, change.text);
    }
    return back;
}

} // namespace velisto
