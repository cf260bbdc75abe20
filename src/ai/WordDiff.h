#pragma once

#include <QList>
#include <QString>

/// Compares two texts word by word. Case and punctuation count, white space does not.
namespace velisto::WordDiff {

enum class Kind { same, removed, added };

/// Neighbouring words of one kind, joined by single blanks.
struct Part {
    QString text;
    Kind kind = Kind::same;

    bool operator==(const Part&) const = default;
};

/// Every word of both texts in reading order; where there is a choice, removed words come before added ones.
QList<Part> diff(const QString& before, const QString& after);

/// The difference as a sentence for a screen reader: "Gestrichen: ähm. Neu: so".
QString summary(const QString& before, const QString& after);

} // namespace velisto::WordDiff
