#pragma once

#include "base/Files.h"
#include "core/Segment.h"

#include <stop_token>

/// Cuts a take of the reading mode, which begins at film time 0:00, into one file per section.
namespace velisto::TakeCutter {

struct Piece {
    QString szene;
    QString datei;
    double filmzeit = 0; ///< Of its first sample.
    double dauer = 0;

    bool operator==(const Piece&) const = default;
    QJsonObject toJson() const;
};

struct Cut {
    QList<Piece> pieces;
    QStringList skipped; ///< The sections that have no sound.
    QString folder;
};

struct CutError {
    static Error empty() { return {"Die Aufnahme ist leer."}; }
};

/// Writes the pieces, in the take's own format, and then "schnittliste.json" into `folder`. Files of the same names are
/// replaced; after a failure the pieces written so far stay.
Result<Cut> cut(const OwnFolders& own, const QString& take, const Script& segments, const QString& folder,
                double preRoll, double postRoll, const std::stop_token& stop = {});

} // namespace velisto::TakeCutter
