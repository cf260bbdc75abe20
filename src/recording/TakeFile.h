#pragma once

#include "base/Files.h"
#include "base/Result.h"
#include "platform/audio/SoundFile.h"
#include "recording/Take.h"

#include <chrono>
#include <functional>
#include <limits>

/// Getting a take onto the disk. May be called on any thread.
namespace velisto::TakeFile {

/// Makes the folder and tries whether it accepts a file. The error is a whole notice.
Result<void> prepareFolder(const OwnFolders& own, const QString& folder);

struct Outcome {
    QString file;    ///< Empty if no folder took the take.
    QString failure; ///< The notice, if it is not in the folder that it was meant for.
};

/// Writes the take as "`name`.wav", with a number if that is taken. When `folder` fails, `refuge` gets it,
/// and failing that (both may lie on one full disk) a new temporary folder.
///
/// The file is a plain mono WAV file. After its sound it carries the record of `Take::recorded` in a chunk of its own,
/// which other programs pass over.
Outcome save(const OwnFolders& own, const Take& take, const QString& name, const QString& folder,
             const QString& refuge);

/// What has changed in a take that is being recorded, copied so that a worker can write it.
struct Changes {
    qint64 from = std::numeric_limits<qint64>::max(); ///< Nothing before it has changed.
    qint64 size = 0;
    /// What the microphone recorded from `from` on, by position; the rest up to `size` is silence.
    std::vector<std::pair<qint64, std::vector<float>>> sound;
    QList<SampleSpan> recorded;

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

    Result<void> write(const Changes& changes);

    /// Writes what is left of `take`, which is what `unwritten` holds and what has changed in it since, and makes the
    /// file the take file "`name`.wav", with a number if that is taken. The file is the one that `save` writes.
    /// Returns where it lies.
    Result<QString> finish(const Take& take, const QString& name, Changes unwritten = {});

    /// Leaves nothing that `recover` would find.
    void discard();

private:
    Draft(OwnFolders own, QString folder, Descriptor descriptor, QString place, QString stem, WavDraft sound,
          Descriptor record, QString name, double firstAudio);

    Result<void> writeSound(const Changes& changes);

    OwnFolders m_own;
    QString m_folder;
    Descriptor m_folderDescriptor; ///< Where the draft lies, so that it becomes a take there and nowhere else.
    QString m_place;               ///< Its path.
    QString m_stem;                ///< Of the draft's two files. A draft that is dropped stays for `recover`.
    std::optional<WavDraft> m_sound;
    Descriptor m_record; ///< Where the take is recorded, one line for each change.
    QString m_name;
    double m_firstAudio = 0;
    QList<SampleSpan> m_noted;
    std::chrono::steady_clock::time_point m_synced;
};

/// A take file made of a draft that was left behind, and its take: the length of silence, with rate, first audio and
/// record.
struct Recovered {
    QString file;
    Take take;
};

/// Makes take files of the drafts in `folder` that nobody holds, in the order of their names, and removes drafts that
/// hold no sound. Failures leave a draft as it is.
std::vector<Recovered> recover(const OwnFolders& own, const QString& folder);

/// The record of where the microphone recorded into the take file of `frames` samples. None for a take from before
/// the record was kept, and for one whose record cannot be understood: the sound then tells what was recorded.
std::optional<QList<SampleSpan>> recordedSpans(const QString& file, qint64 frames);

/// The windows in which a take is judged, in seconds.
constexpr double window = 0.1;

/// The length of a window in samples at `rate`.
qint64 windowFrames(double rate);

/// The samples of the windows from the one in which `from` lies up to the one in which `to` ends, in windows of
/// `frames` samples. A time is turned into a window by dividing it by the window's seconds.
SampleSpan windowsBetween(double from, double to, qint64 frames);

/// Some sample is not exactly 0. One that is not a number is no silence either.
bool holdsSound(std::span<const float> samples);

/// Whether a take holds sound somewhere in a stretch of it.
using SoundIn = std::function<bool(SampleSpan)>;

/// How much of the samples `section` a take of `frames` samples recorded, from 0 to 1: the share of the windows of
/// `windowFrames` samples that the section reaches into, counted from the take's start, in which the microphone
/// recorded within the section. Where that was is what `record` says, whatever the microphone heard there, and for a
/// take without a record, where it holds sound. Windows beyond the take's end were not recorded.
///
/// Exact silence throughout a section is a muted microphone or a gate that never opened, not a reading: where the
/// take holds no sound in the section, it recorded none of it.
double recordedShare(const std::optional<QList<SampleSpan>>& record, qint64 frames, SampleSpan section,
                     qint64 windowFrames, const SoundIn& soundIn);

} // namespace velisto::TakeFile
