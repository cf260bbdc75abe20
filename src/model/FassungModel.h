#pragma once

#include "base/Observable.h"
#include "model/Assembly.h"
#include "model/Exporter.h"
#include "platform/media/Player.h"

namespace velisto {

class PrompterModel;
struct Platform;

/// The assembled version: what the listening stage shows, plays and exports. Nothing of it is stored here; every
/// `refresh` makes it anew from the project, in the background.
class FassungModel : public Observable {
public:
    using Row = Fassung::Row;
    using Option = Fassung::Option;

    explicit FassungModel(const Platform& platform);

    // The assembly (FassungModel.cpp)

    Property<QList<Row>> rows{this};
    Property<bool> working{this};   ///< An assembly or an export is under way.
    Property<QString> status{this}; ///< Empty when there is nothing to say.
    Property<bool> hasVoice{this};
    Property<bool> hasPicture{this};
    Property<bool> hasHead{this};

    Property<bool> filmSound{this, true}; ///< The film's own sound lies quietly under the voice.
    Property<bool> withHead{this, true};

    Property<MusicBed> bed{this};           ///< As the last refresh read it.
    Property<QStringList> musicFiles{this}; ///< Names, newest first.

    /// Starts an assembly in place of a running one. Playing goes on meanwhile and afterwards, and a voice that has
    /// not changed is kept, so a new bed is heard at once.
    void refresh(const PrompterModel& model);

    /// Refreshes if script, takes, film or options are no longer those of the last refresh.
    void refreshIfOutdated(const PrompterModel& model);

    /// Forgets the project that is being left. A running export goes on.
    void clear();

    /// The last assembly came to no voice, so "Fassung.wav" is left over from takes that are gone.
    bool voiceFileIsStale() const { return m_assembly.voiceFileIsStale; }

    /// Corrects the text of a section or a free take; the recordings stay as they are.
    void setText(const QString& text, const Row& row, PrompterModel& model);

    /// The take for a section, by its file name. The empty name goes back to the newest take.
    void choose(const QString& file, const Row& row, const PrompterModel& model);

    /// Sample state for the screenshot mode, in which `refresh` does nothing.
    void simulate(const QList<Row>& sampleRows, const QString& sampleStatus);

    // Playing (FassungModel.cpp)

    Player player; ///< Empty until an assembly has built something.
    Property<std::optional<qsizetype>> playingRow{this};

    double time() const { return m_startAt.value_or(player.time()); }

    void togglePlay();
    /// With a short run-up.
    void playFrom(const Row& row);
    void seek(double seconds);

    /// Like `seek`, also for a time that only the coming assembly reaches.
    void startAt(double seconds);

    /// Marks the row at `time`. For every tick while listening.
    void follow();

    // The music (Music.cpp). The bed changes only in its file, and comes back through `refresh`.

    using BedChange = std::function<void(MusicBed&)>;

    Property<bool> generating{this};
    Property<QString> musicStatus{this}; ///< The last step of the last generation.

    void saveBed(const BedChange& change, const PrompterModel& model);
    /// Asks for a sound file, copies it into the project and chooses it.
    void importMusic(const PrompterModel& model);
    /// Has a piece made after the model's `musicBrief`, and chooses it. Does nothing while one is being made.
    void generateMusic(const PrompterModel& model);
    void cancelMusic();
    /// A new piece is on its way into the music folder.
    bool isAddingMusic() const { return m_musicTask.isRunning() || m_musicImport.isRunning(); }

    // The exports (Exports.cpp)

    void exportVoice(const PrompterModel& model);
    void exportFilm(const PrompterModel& model);
    bool isExporting() const { return m_exporter.isRunning(); }

    /// Hands `then` the Fassung as the project stands now: on the listening stage the one that is heard, once it is
    /// done, else one assembled anew. Returns whether it has to wait. Forgotten when the project is left.
    bool whenCurrent(const PrompterModel& model, std::function<void(const Assembly&)> then);

private:
    Assembly::Input inputOf(const PrompterModel& model) const;
    void publish(Assembly assembly);
    void load();
    Result<void> writeSectionText(const QString& text, const Row& row, PrompterModel& model);
    void saveBedIn(const QString& recordingsFolder, const BedChange& change, const PrompterModel& model);
    void useNewMusic(const QString& file, const PrompterModel& model);
    void showExport(const QString& line);
    void updateWorking();

    Assembly::Input m_input; ///< Of the last refresh.
    Assembly m_assembly;
    std::optional<double> m_startAt; ///< Where the next composition starts. Without it the player keeps its time.

    Exporter m_exporter;
    QString m_exportLine;
    std::vector<std::function<void(const Assembly&)>> m_waiting; ///< For the next assembly that is published.

    VoiceAssembler m_assembler; ///< The worker's.
    Job m_assembling;
    Job m_musicTask;
    Job m_musicImport{Job::Policy::queued};
};

} // namespace velisto
