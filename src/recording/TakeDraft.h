#pragma once

#include "base/OpenFolder.h"
#include "base/OwnFolders.h"
#include "base/Result.h"
#include "platform/audio/WavDraft.h"
#include "recording/DraftRecord.h"
#include "recording/Take.h"

#include <chrono>
#include <limits>

/// A take on the disk while it is recorded. May be called on any thread.
namespace velisto::TakeFile {

/// What has changed in a take that is being recorded, copied so that a worker can write it.
struct Changes {
    qint64 from = std::numeric_limits<qint64>::max(); ///< Nothing before it has changed.
    qint64 size = 0;
    /// What the microphone recorded from `from` on, by position; the rest up to `size` is silence.
    std::vector<std::pair<qint64, std::vector<float>>> sound;
    QList<SampleSpan> recorded;
    SpokenAgain spokenAgain; ///< In the run so far.

    /// Adds what has changed in `take` since its samples were last marked unchanged, which is later than what is here.
    void add(const Take& take);
};

/// What has changed in `take` since its samples were last marked unchanged.
Changes changesIn(const Take& take);

/// The file of a take while it is being recorded, so that a take is on the disk as it grows and survives the program.
/// It lies hidden beside the take files under a name that no reader of takes knows, and is held while it is written.
/// What the program leaves of it when it is killed, `recover` makes a take file of.
class Draft {
public:
    /// In `folder`, for the take file "`name`.wav" of a take of that rate and first audio.
    static Result<Draft> begin(const OwnFolders& own, const QString& folder, const QString& name, double sampleRate,
                               double firstAudio);

    /// After a failure the draft keeps what it held before; it is not written again.
    Result<void> write(const Changes& changes);

    /// Writes what is left of `take`, which is what `unwritten` holds and what has changed in it since, and makes the
    /// file the take file "`name`.wav", with a number if that is taken. The file is the one that `save` writes.
    /// Returns where it lies.
    Result<QString> finish(const Take& take, const QString& name, Changes unwritten = {});

    /// Leaves nothing that `recover` would find.
    void discard();

private:
    Draft(OwnFolders own, QString folder, OpenFolder place, QString stem, WavDraft sound, Descriptor record,
          QString name, double firstAudio);

    Result<void> writeSound(const Changes& changes);

    OwnFolders m_own;
    QString m_folder;
    OpenFolder m_place; ///< Where the draft lies, so that it becomes a take there and nowhere else.
    QString m_stem;     ///< Of the draft's two files. A draft that is dropped stays for `recover`.
    std::optional<WavDraft> m_sound;
    Descriptor m_record; ///< Where the take is recorded, one line for each change.
    DraftLine m_noted;   ///< The record's last line.
    std::chrono::steady_clock::time_point m_synced;
};

/// The folder in which the writers of files would put the take file "`name`.wav", held open.
Result<OpenFolder> openTakeFolder(const OwnFolders& own, const QString& folder, const QString& name);

} // namespace velisto::TakeFile
