#pragma once

#include <QMap>
#include <QString>
#include <QUuid>

namespace velisto {

/// One section of the script, or one free take, as the Lektorat works on it.
struct LektoratInput {
    QString id;    ///< Unique within a run, and what the model calls the section: its name, if that tells it apart.
    QString szene; ///< The name that the user knows. It may be empty or repeated.
    double start = 0;
    double ende = 0;
    QString text;
    qsizetype position = 0; ///< Where it stood in the script or the take book.
    QUuid takeID{};         ///< Null for a section of the script.

    bool operator==(const LektoratInput&) const = default;
};

/// What the model proposes for one section.
struct Suggestion {
    QString text;
    QString begruendung;

    bool operator==(const Suggestion&) const = default;
};

/// By the ids of their sections.
using Suggestions = QMap<QString, Suggestion>;

} // namespace velisto
