/*
 * Holds one editing run from the first inputs to the texts for writing back. inputs() gives
 * sections or takes their ids, the constructor makes open items of them, fill() and fail() enter
 * what a batch brought, and accepted() gathers what the user has taken. Items are looked up by id
 * and the first match wins, so ids must be unique.
 */
#include "ai/LektoratSession.h"

#include "ai/CharBudget.h"

#include <QHash>

#include <algorithm>

namespace velisto {

LektoratSession::LektoratSession(Source from, const QList<LektoratInput>& inputs, double charactersPerSecond)
    : source(from)
    , cps(charactersPerSecond)
{
    for (const LektoratInput& input : inputs)
        items.append({input});
}

QList<LektoratInput> LektoratSession::inputs(const Script& script)
{
    // Counted in a pass of its own, since the first of two equal names must already know of the
    // second.
    QHash<QString, int> bearers;
    for (const Segment& section : script)
        ++bearers[section.szene];

    QList<LektoratInput> result;
    for (const Segment& section : script) {
        QString id = section.szene;
        // The names a, b, a become a#1, b, a#3, and an empty name in second place becomes #2. If
        // some section is really called a#1, the made-up id becomes #a#1.
        if (id.isEmpty() || bearers.value(id) > 1) {
            // The position tells made-up ids apart, but some section may bear this very name.
            id += "#" + QString::number(result.size() + 1);
            while (bearers.contains(id))
                id.prepend('#');
        }
        result.append({id, section.szene, section.start, section.ende, section.text, result.size()});
    }
    return result;
}

QList<LektoratInput> LektoratSession::inputs(const TakeBook& book)
{
    QList<LektoratInput> result;
    for (const FreeTake& take : book.takes) {
        // Two digits are the minimum, not a limit: t99 is followed by t100.
        const QString name = QString::asprintf("t%02d", static_cast<int>(result.size() + 1));
        result.append({name, name, take.start, take.ende, take.text, result.size(), take.id});
    }
    return result;
}

int LektoratSession::budget(qsizetype index) const
{
    return CharBudget::forWindow(items[index].input.start, items[index].input.ende, cps);
}

QList<TextChange> LektoratSession::accepted() const
{
    QList<TextChange> changes;
    for (const Item& item : items) {
        // An accepted text is listed even if it equals the original.
        if (item.decision == Decision::uebernommen && item.proposal())
            changes.append({item.input, item.currentText()});
    }
    return changes;
}

// Leaves the decision and the user's own text alone, so an edit made before the answer arrives
// still takes precedence.
void LektoratSession::fill(const Suggestions& suggestions)
{
    for (const auto& [id, suggestion] : suggestions.asKeyValueRange()) {
        if (Item* item = find(id)) {
            item->vorschlag = suggestion.text;
            item->begruendung = suggestion.begruendung;
            item->fehler.reset();
        }
    }
}

void LektoratSession::fail(const QStringList& ids, const QString& message)
{
    for (const QString& id : ids) {
        if (Item* item = find(id); item && !item->vorschlag)
            item->fehler = message;
    }
}

void LektoratSession::accept(const QString& id)
{
    if (Item* item = find(id); item && item->proposal())
        item->decision = Decision::uebernommen;
}

// Keeps the texts, so accept() can still bring a rejected proposal back.
void LektoratSession::reject(const QString& id)
{
    if (Item* item = find(id))
        item->decision = Decision::verworfen;
}

void LektoratSession::edit(const QString& id, const QString& text)
{
    if (Item* item = find(id)) {
        item->eigenerText = text;
        item->decision = Decision::uebernommen;
    }
}

void LektoratSession::acceptAll()
{
    for (Item& item : items) {
        if (item.decision == Decision::offen && item.proposal())
            item.decision = Decision::uebernommen;
    }
}

// The pointer leads into `items` and holds only until that list is changed.
LektoratSession::Item* LektoratSession::find(const QString& id)
{
    const auto found = std::ranges::find_if(items, [&](const Item& item) { return item.input.id == id; });
    return found == items.end() ? nullptr : &*found;
}

} // namespace velisto
