#pragma once

#include "fassung/Fassung.h"

#include <QDateTime>
#include <QSet>

namespace velisto {

/// Differs when the file has been written or replaced.
struct FileState {
    QString path;
    QDateTime modified;
    qint64 size = 0;

    static FileState of(const QString& path);
    bool operator==(const FileState&) const = default;
};

/// What "Fassung.wav" holds, as the assembler wrote it, so that a later assembly writes only what differs, and a
/// voice that would be the same is not written at all, also after the program has been started again. It is stored
/// beside the voice as ".Fassung.wav.json" and only trusted for the very file that it was written for.
struct VoiceRecord {
    /// The file as it was just after the write: another file in its place, or any change to it, differs.
    struct Identity {
        // As text, since the numbers need not fit a double. Times are in nanoseconds since the epoch.
        QString device;
        QString inode;
        QString born; ///< An inode of a removed file may be given to the next one; this tells them apart.
        qint64 size = 0;
        QString modified;

        /// None for anything but a regular file, a link included.
        static std::optional<Identity> of(const QString& path);
        bool operator==(const Identity&) const = default;
    };

    QList<VoicePiece> pieces;
    QList<FileState> files; ///< Of the pieces, each once.
    double rate = 0;
    qint64 frames = 0;
    std::optional<Identity> voice;

    bool operator==(const VoiceRecord&) const = default;

    /// The files whose state differs between the two records.
    QSet<QString> changedFiles(const VoiceRecord& other) const;

    /// None where there is no record, or it cannot be understood.
    static std::optional<VoiceRecord> load(const QString& recordingsFolder);
    Result<void> save(const OwnFolders& own, const QString& recordingsFolder) const;
    static void forget(const QString& recordingsFolder);
};

namespace Fassung {

/// Keeps the frames `spans` of the voice of `after` beside "Fassung.wav", which `before` describes, so that the change
/// is made whole or not at all: once this has succeeded, `finishChange` writes them where they lie, in this run or,
/// after a kill, in the next.
Result<void> prepareChange(const VoiceRecord& before, VoiceRecord after, const QList<SampleSpan>& spans,
                           const OwnFolders& own, const QString& recordingsFolder, const std::stop_token& stop);

/// Writes a prepared change into the voice and returns the record of the changed voice; none without a change.
/// A change that does not fit the voice any more is thrown away with the record, so that the voice is written whole.
Result<std::optional<VoiceRecord>> finishChange(const OwnFolders& own, const QString& recordingsFolder);

} // namespace Fassung

} // namespace velisto
