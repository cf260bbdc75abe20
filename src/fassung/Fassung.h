#pragma once

#include "core/Segment.h"
#include "fassung/RecordedTake.h"
#include "recording/CameraTake.h"
#include "recording/FreeStore.h"
#include "recording/Take.h"

#include <QMap>

namespace velisto {

/// One stretch of one sound file in the voice track. All three times are film times.
struct VoicePiece {
    QString file;
    double fileStart = 0; ///< Of the file's first sample.
    double from = 0;
    double to = 0;

    bool operator==(const VoicePiece&) const = default;
};

/// A stretch of the film in which the head image comes from one camera movie.
struct HeadRun {
    QString movie;
    CameraRun run;

    bool operator==(const HeadRun&) const = default;
};

/// The rules by which the takes of a project become one voice. They keep no state and run on any thread.
namespace Fassung {

// Which take speaks a section (TakeSelection.cpp)

/// The user's choices: the file name of a take for a section's key. Stored as "fassung.json".
using Choices = QMap<QString, QString>;

/// For each section the index of its take, if it has one.
using Picks = QList<std::optional<qsizetype>>;

/// The paths of the reading-mode takes, oldest first.
QStringList takeFiles(const QString& recordingsFolder);

/// The section's name, or "Abschnitt 3" without one. Sections that share a name share a choice.
QString key(const Segment& section, qsizetype index);

/// The take was recorded for nine tenths of the section or more.
bool covers(const RecordedTake& take, const Segment& section);

/// The same for a take of the reading mode that has just been recorded, judged from where it was recorded.
bool covers(const Take& take, const Segment& section);

/// The indexes of the takes that cover the section, newest first.
QList<qsizetype> candidates(const Segment& section, const QList<RecordedTake>& takes);

/// The chosen take while it still covers its section, else the newest that does.
Picks picks(const Script& sections, const QList<RecordedTake>& takes, const Choices& choices);

/// None when the file is missing or cannot be understood.
Choices loadChoices(const QString& recordingsFolder);

/// A file that could not be understood is copied aside before it is replaced.
Result<void> saveChoices(const OwnFolders& own, const Choices& choices, const QString& recordingsFolder);

/// Changes the stored choice of one section. The empty name removes it.
Result<void> saveChoice(const OwnFolders& own, const QString& key, const QString& takeName,
                        const QString& recordingsFolder);

// Where the voice changes from one file to the next (VoicePieces.cpp)

/// The reading mode: cuts lie in the pause between two voices, and neighbours from one take stay one piece.
QList<VoicePiece> pieces(const Script& sections, const QList<RecordedTake>& takes, const Picks& picks);

/// The free mode: every take at its film time, a later recording in place of an earlier one.
/// Fails when a file of the book cannot be read.
Result<QList<VoicePiece>> pieces(const TakeBook& book, const FreeStore& store);

// Which camera movie shows the speaker (HeadRuns.cpp)

/// The stretches of the movies that were recorded along with the pieces, by film time.
QList<HeadRun> headRuns(const QList<VoicePiece>& pieces, const QList<CameraMovie>& cameras);

} // namespace Fassung

} // namespace velisto
