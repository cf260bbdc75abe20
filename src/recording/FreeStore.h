#pragma once

#include "base/Files.h"
#include "recording/TakeBook.h"

#include <stop_token>

namespace velisto {

class SoundFileReader;

/// The files of the free takes: "takes.json" and the take files beside it. May be used on any thread.
struct FreeStore {
    QString folder;
    OwnFolders own; ///< Of the project that it belongs to, for writing; none for a store that is only read.

    /// The store of a recordings folder: its subfolder "Frei".
    static FreeStore inside(const QString& recordingsFolder, OwnFolders own = {});

    struct ExportError {
        static Error rate(const QString& datei);
        static Error noAudio();
    };

    /// An entry of "takes-liste.json".
    struct ExportItem {
        QString datei;
        double filmzeit = 0;
        double dauer = 0;
        QString text;

        QJsonObject toJson() const;
    };

    QString bookFile() const;

    /// Without a file the book is empty. A file that is no book is a failure.
    Result<TakeBook> load() const;
    Result<void> save(const TakeBook& book) const;

    /// Where an `AudioPiece::datei` lies. Anything but a plain file name counts as a missing file.
    Result<QString> pathOf(const QString& datei) const;

    Result<double> duration(const QString& datei) const;

    /// The first channel. A file of another rate is refused.
    Result<std::vector<float>> samples(const QString& datei, double sampleRate) const;

    /// Of the first file of the book that opens.
    std::optional<double> sampleRate(const TakeBook& book) const;

    /// Reads each file once, and keeps its samples as long as it lives.
    TakeBook::Loader loader(double sampleRate) const;

    /// Writes one file per take, the whole track and, last, the list of takes. Returns the number of takes.
    Result<qsizetype> exportTo(const TakeBook& book, const QString& target, const std::stop_token& stop = {}) const;

private:
    Result<SoundFileReader> open(const QString& datei) const;
};

} // namespace velisto
