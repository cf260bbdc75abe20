#pragma once

#include "core/Segment.h"
#include "recording/Take.h"

#include <QByteArray>

#include <optional>

/// The record that lies beside the sound of a take while it is recorded: one line of JSON for each change of what
/// was recorded, so that what a killed program leaves can become the take that it would have saved.
namespace velisto::TakeFile {

// A draft is two hidden files beside the take files. Both names end in ".laufend".
inline const QString draftSound = ".ton.laufend";
inline const QString draftRecord = ".protokoll.laufend";

/// The sections that the speaker began again in the run of a take, with their keys in the voice: a take that covers
/// one of them is the newest reading of it, whatever was chosen before.
using SpokenAgain = QList<std::pair<QString, Segment>>;

/// One line of the record.
struct DraftLine {
    QString name; ///< Of the take file, without its extension.
    double firstAudio = 0;
    QList<SampleSpan> recorded;
    SpokenAgain spokenAgain;

    bool operator==(const DraftLine&) const = default;

    /// With its line break.
    QByteArray encoded() const;
};

/// What the record of a draft says last.
struct LastLine {
    enum class Kind {
        nothing, ///< Not a complete line: the draft holds nothing that was recorded.
        damaged, ///< Its last line is not one of ours, or longer than any of ours.
        read,
    };
    Kind kind = Kind::nothing;
    DraftLine line;
};

/// Reads no more of the open record `file` than its last line can need.
LastLine lastLine(int file);

} // namespace velisto::TakeFile
