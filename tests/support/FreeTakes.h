#pragma once

#include "support/ModelFixture.h"

namespace velisto {

/// A project in the free mode, and free takes with real files in it.
class FreeTakesFixture : public ModelFixture {
protected:
    FreeTakesFixture();

    /// Adds a recognised take to the book. Its file holds a tone, in which the recogniser hears `word`.
    QUuid addTake(double start, double ende, const QString& word);

    /// Throws when it is not in the book.
    FreeTake take(const QUuid& id) const;

    /// What "takes.json" holds.
    TakeBook stored() const;

    /// No take is marked as `laeuft` any more.
    [[nodiscard]] bool recognitionsEnd();

    const QString project;
};

} // namespace velisto
