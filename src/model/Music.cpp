/*
 * Chooses, imports and generates the background music of a project. Import and generation run as
 * jobs, and both end in `useNewMusic`, which enters the new file into the bed. Each change to the
 * bed passes through `saveBedIn`: load from the file, change, save, and then refresh, which is how
 * the model gets to see it. The folder travels with the piece, so a job that ends after a change
 * of project still writes to the project it came from.
 */
#include "model/FassungModel.h"

#include "base/Paths.h"
#include "model/PrompterModel.h"
#include "music/FalClient.h"
#include "platform/desktop/Panels.h"

namespace velisto {

namespace {

using Generation = std::function<Result<QString>(const std::stop_token&)>;

/// Holds all that it needs as values, so it may run while the brief and the project change.
Generation generationFor(const PrompterModel& model, const MusicStatus& status)
{
    const MusicBrief& brief = model.musicBrief;
    const MusicServices& services = model.platform.musicServices;
    const QString key = model.keychain.read(accountOf(brief.provider()));
    const MusicOrder order{.prompt = brief.prompt(),
                           .seconds = model.musicLength(),
                           .folder = MusicBed::folder(model.recordingsFolder()),
                           .name = "Musik " + timeStamp(QDateTime::currentDateTime()),
                           .own = model.ownFolders()};
    if (brief.provider() == MusicProvider::elevenlabs) {
        return std::bind_front(&ElevenLabsMusic::generate, ElevenLabsMusic{key, services.elevenLabs},
                               brief.elevenModel(), order, status);
    }
    return std::bind_front(&FalClient::generate, FalClient{key, services.fal, services.falPollInterval}, brief.choice(),
                           brief.customEndpoint(), order, status);
}

} // namespace

// The film's length decides, once it is known. `detachVideo` sets the duration to 0, so without a
// film the project's own length is used.
double PrompterModel::musicLength() const
{
    return videoDuration() > 0 ? videoDuration() : length();
}

void FassungModel::saveBed(const BedChange& change, const PrompterModel& model)
{
    saveBedIn(model.recordingsFolder(), change, model);
}

void FassungModel::saveBedIn(const QString& recordingsFolder, const BedChange& change, const PrompterModel& model)
{
    // Starts from the stored bed and not from the `bed` property, which may date from an earlier
    // refresh.
    MusicBed stored = MusicBed::load(recordingsFolder);
    change(stored);
    const Result<QString> saved = stored.save(model.ownFolders(), recordingsFolder);
    if (!saved) {
        status = "Musik-Auswahl ließ sich nicht speichern: " + saved.error().description;
        return;
    }
    if (!saved->isEmpty())
        musicStatus = "„musik.json“ ließ sich nicht lesen und liegt als „" + fileNameOf(*saved)
                      + "“ daneben; die Musik-Auswahl ist neu gespeichert.";
    // A bed saved for another project leaves the open one as it is, so no assembly is needed.
    if (recordingsFolder == model.recordingsFolder())
        refresh(model);
}

// Goes up two folders from the new file: "Aufnahmen/Musik/Stück.mp3" lies in the music folder,
// whose parent "Aufnahmen" is the recordings folder that holds the bed.
void FassungModel::useNewMusic(const QString& file, const PrompterModel& model)
{
    // It belongs to the project in which it was asked for, which need not be the open one any more.
    saveBedIn(
        folderOf(folderOf(file)), [&](MusicBed& changed) { changed.file = fileNameOf(file); }, model);
}

void FassungModel::importMusic(const PrompterModel& model)
{
    const std::optional<QString> picked = model.platform.panels.chooseFile(
        {.message = "Musikdatei wählen. Sie wird in den Ordner „Aufnahmen/Musik“ des Projekts kopiert.",
         .confirmButton = "Übernehmen",
         .kinds = {FileKind::audio}});
    if (!picked)
        return;
    // Source and folders are taken as values before the copying starts, so the copy goes to the
    // project that was open when the file was picked.
    m_musicImport.start(
        [source = *picked, folder = MusicBed::folder(model.recordingsFolder()),
         own = model.ownFolders()](const std::stop_token&) { return MusicFile::addCopyOf(own, source, folder); },
        [this, &model](const Result<QString>& copy) {
            if (copy)
                useNewMusic(*copy, model);
            else
                status = "Musik ließ sich nicht übernehmen: " + copy.error().description;
        });
}

void FassungModel::generateMusic(const PrompterModel& model)
{
    if (generating())
        return;
    generating = true;
    // Set before the job starts, so that the steps it relays replace this line and not the other
    // way round.
    musicStatus = "Sende an " + labelOf(model.musicBrief.provider()) + " …";
    m_musicTask.start(generationFor(model, m_musicTask.relay([this](const QString& step) { musicStatus = step; })),
                      [this, &model](const Result<QString>& piece) {
                          // Released on success and failure alike, or the check at the top would
                          // block further generations. A failed one leaves the bed untouched and
                          // shows its error as the status.
                          generating = false;
                          musicStatus = piece ? "Fertig: " + fileNameOf(*piece) : piece.error().description;
                          if (piece)
                              useNewMusic(*piece, model);
                      });
}

void FassungModel::cancelMusic()
{
    if (!generating())
        return;
    // Flag and status are set by hand after cancelling, so a new piece can be asked for straight
    // away.
    m_musicTask.cancel();
    generating = false;
    musicStatus = Error::cancelled().description;
}

} // namespace velisto
