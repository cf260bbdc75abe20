/*
 * Fills the book of an open project with finished takes and reads them back from the model or from
 * disk.
 */
#include "support/FreeTakes.h"

#include "support/Sound.h"

namespace velisto {

FreeTakesFixture::FreeTakesFixture()
    : project(openProjectWith({}))
{
    model.mode = PrompterMode::frei;
}

// `word` ties together the sound file, the recogniser's script and the entry, so it should differ
// between takes. For "eins" from 10 to 12, eins.wav lasts two seconds; the recogniser hears the
// word at 0.1 in the file, and the book has it at 10.1.
QUuid FreeTakesFixture::addTake(double start, double ende, const QString& word)
{
    const QString file = word + ".wav";
    sound::write(model.freeStore().folder + '/' + file, sound::tone(ende - start));
    speech.words[file] = {{word, 0.1, 0.3}};
    const FreeTake added{.start = start,
                         .ende = ende,
                         .teile = {{file, start}},
                         .text = word,
                         .woerter = {{word, start + 0.1, start + 0.3}},
                         .status = FreeTake::Status::fertig};
    model.book.edit([&](TakeBook& book) { book.add(added); });
    // Without saving, stored() would not see the take.
    model.saveBook();
    return added.id;
}

FreeTake FreeTakesFixture::take(const QUuid& id) const
{
    if (const FreeTake* found = model.book().find(id))
        return *found;
    throw std::runtime_error("the take is not in the book");
}

TakeBook FreeTakesFixture::stored() const
{
    return model.freeStore().load().value();
}

bool FreeTakesFixture::recognitionsEnd()
{
    // Also true of an empty book; false once the wait runs out.
    return waitUntil(
        [this] { return std::ranges::count(model.book().takes, FreeTake::Status::laeuft, &FreeTake::status) == 0; });
}

} // namespace velisto
