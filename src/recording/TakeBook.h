#pragma once

#include "base/RawValue.h"
#include "base/Result.h"
#include "core/Segment.h"
#include "recording/Transcript.h"

#include <QHash>
#include <QUuid>

#include <functional>
#include <span>
#include <vector>

namespace velisto {

struct Take;

/// One take file, placed at a film time.
struct AudioPiece {
    QString datei;        ///< A name in the folder "Frei". It comes from a file: see `isPlainFileName`.
    double filmStart = 0; ///< Of the file's first sample.

    bool operator==(const AudioPiece&) const = default;

    QJsonObject toJson() const;
    static std::optional<AudioPiece> fromJson(const QJsonValue& value);
};

/// A stretch of free speaking. Trimming and merging change its span and its pieces, never the files.
struct FreeTake {
    enum class Status { wartet, laeuft, fertig, fehler };

    QUuid id = QUuid::createUuid();
    double start = 0;
    double ende = 0;
    QList<AudioPiece> teile; ///< Oldest first: a later piece replaces an earlier one where it has audio.
    QString text;
    QList<TimedWord> woerter; ///< Empty when nothing was recognised or the text was typed.
    Status status = Status::wartet;
    std::optional<QString> fehler; ///< Why the last recognition failed.

    bool operator==(const FreeTake&) const = default;

    /// The text is the user's own, and no list of words can bring it back.
    bool hasTypedText() const { return woerter.isEmpty() && !text.trimmed().isEmpty(); }

    /// The film times in which one piece is heard.
    struct Span {
        qsizetype piece = 0; ///< Index into `teile`.
        double from = 0;
        double to = 0;

        bool operator==(const Span&) const = default;
    };

    /// Which piece is heard when, in film order and without overlap. `durations` holds the seconds of audio of each
    /// piece.
    QList<Span> audibleSpans(const QList<double>& durations) const;

    /// Takes over what was recognised in each piece: the words that are heard, at their film times, and their text.
    void adopt(const QList<Transcript>& transcripts, const QList<double>& durations);

    QString statusWord() const;
    QString accessibilityText(int number) const;

    QJsonObject toJson() const;
    static std::optional<FreeTake> fromJson(const QJsonValue& value);
};

constexpr auto rawValues(FreeTake::Status)
{
    return std::array{"wartet", "laeuft", "fertig", "fehler"};
}

/// The free takes of a project, in the order of their starts. `FreeStore` keeps it on the disk.
struct TakeBook {
    QList<FreeTake> takes;
    /// Each take whose recognised text was changed, as it was heard. It lives in memory only: it is no part of the
    /// book's value, nor of its file.
    QHash<QUuid, FreeTake> heard{};

    bool operator==(const TakeBook& other) const { return takes == other.takes; }

    /// Shorter recordings, and shorter remnants of a trimmed take, are dropped.
    static constexpr double shortestTake = 0.3;

    // Finding (TakeBook.cpp). The pointers are null without such a take and hold until the book changes.

    qsizetype indexOf(const std::optional<QUuid>& id) const; ///< -1 without such a take.
    const FreeTake* find(const std::optional<QUuid>& id) const;
    FreeTake* find(const std::optional<QUuid>& id);
    const FreeTake* after(const QUuid& id) const;
    const FreeTake* before(const QUuid& id) const;

    // Changing (TakeBook.cpp)

    /// Trims the takes that `take` overlaps; one that it lies inside of is split in two.
    void add(const FreeTake& take, const std::optional<QUuid>& replacing = {});

    struct Added {
        FreeTake take;
        bool replaced = false;
    };

    /// Nothing when the recording is too short. It replaces only a take that starts at about the same time.
    std::optional<Added> addRecorded(const Take& recording, const QString& file,
                                     const std::optional<QUuid>& replacing = {});

    void remove(const QUuid& id);

    /// False when there is no next take.
    bool mergeWithNext(const QUuid& id);

    // Text (TakeBookText.cpp)

    /// Every writer of a take's text goes through here. Timed words belong to the text that they were heard as: they
    /// stay while the text has the same words, go when it changes, and come back when it has those words again and the
    /// take still covers the same audio.
    void setText(const QUuid& id, const QString& text);

    /// With a blank between words, but none before closing punctuation.
    static QString join(const QList<TimedWord>& words);

    /// One section per take with text. A take longer than `maxLength` is split at sentence ends into sections of at
    /// least `minChunk` seconds.
    Script segments(double maxLength, double minChunk) const;

    // Audio (TakeBookAudio.cpp)

    /// The samples of an `AudioPiece::datei` at the rate that was asked for. They must last until the next call.
    using Loader = std::function<Result<std::span<const float>>(const QString& datei)>;

    /// From the take's start to its end, silent where no piece has audio.
    static Result<std::vector<float>> clip(const FreeTake& take, double sampleRate, const Loader& load);

    /// All takes, from film time 0:00.
    Result<std::vector<float>> track(double sampleRate, const Loader& load) const;

    // "takes.json" (TakeBookJson.cpp)

    QJsonObject toJson() const;
    static std::optional<TakeBook> fromJson(const QJsonValue& value);
};

} // namespace velisto
