#pragma once

#include "base/Files.h"
#include "base/Result.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace velisto {

/// A stretch of the film in which somebody speaks, in film seconds.
struct SpeechSpan {
    double start = 0;
    double end = 0;

    bool operator==(const SpeechSpan&) const = default;
};

/// The project's background music: which file plays, how loud, and how far it sinks under the voice.
/// Stored as "musik.json" in the recordings folder; the files lie in "Musik" beside it.
struct MusicBed {
    static constexpr float defaultUnder = 0.15F;

    QString file;               ///< A name inside the music folder; empty for no music.
    float volume = 0.5F;        ///< Linear gain where nobody speaks.
    std::optional<float> under; ///< The share of `volume` that stays under speech.

    bool operator==(const MusicBed&) const = default;

    /// The gain goes in a straight line from `from` to `to`, and stays there until the next ramp.
    struct Ramp {
        double at = 0;
        double duration = 0;
        float from = 0;
        float to = 0;

        bool operator==(const Ramp&) const = default;
    };

    /// `volume` and `under` as they apply: within 0…1, whatever the file says.
    float level() const;
    float shareUnderSpeech() const;

    /// Ducks the music under speech and fades it out before the end of the film. The ramps are in order, never
    /// overlap and end with that fade; before the first one its `from` holds.
    QList<Ramp> ramps(const QList<SpeechSpan>& speech, double length) const;

    /// Sorted and disjoint: spans at most `bridge` seconds apart are joined, empty ones dropped.
    static QList<SpeechSpan> speech(QList<SpeechSpan> spans, double bridge);

    QJsonObject toJson() const;
    static std::optional<MusicBed> fromJson(const QJsonValue& value);

    /// The default bed when there is no readable file.
    static MusicBed load(const QString& recordingsFolder);
    /// A file that cannot be read is copied aside first; returns that copy, else the empty path.
    Result<QString> save(const OwnFolders& own, const QString& recordingsFolder) const;

    /// The music file, if one is chosen and exists; else empty.
    QString path(const QString& recordingsFolder) const;

    static QString folder(const QString& recordingsFolder);
    /// The kinds of file that count as music, in lower case.
    static const QStringList& extensions();
    /// The paths of the project's music files, newest first.
    static QStringList files(const QString& recordingsFolder);
};

} // namespace velisto
