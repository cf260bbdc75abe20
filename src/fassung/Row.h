#pragma once

#include <QList>
#include <QUuid>

#include <optional>

namespace velisto::Fassung {

/// A take that covers a section.
struct Option {
    QString file; ///< Its name.
    QString label;

    bool operator==(const Option&) const = default;
};

/// One line of the listening stage: a section of the script, or a free take.
struct Row {
    qsizetype id = 0; ///< The index of the section or the free take.
    QString key;
    QString title;
    double start = 0;
    double ende = 0;
    QString text;
    QList<Option> options; ///< Newest first; none for a free take.
    QString pick;          ///< The name of the file that is heard; empty without one.
    bool chosen = false;   ///< The pick is the user's own.
    bool pending = false;  ///< The pick has just been chosen, and the voice that is heard is not yet made with it.
    std::optional<QUuid> freeID;

    bool operator==(const Row&) const = default;
};

} // namespace velisto::Fassung
