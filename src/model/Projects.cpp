/*
 * Opens, switches, saves and renames projects, each a folder with a file that names its script,
 * film, mode and recordings folder. The other ways in hand a new folder to openProject, which
 * checks it and takes its lock before switchProject replaces the old state. saveProjectFile writes
 * the state back, except while m_restoring is set. The own folders are derived from the project,
 * recordings and script paths, so noteOwnFolders has to run after these change and before files
 * are written there.
 */
#include "model/PrompterModel.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "core/ProjectFile.h"
#include "core/Snapshot.h"
#include "model/DocumentActions.h"
#include "platform/desktop/FileKind.h"
#include "platform/desktop/Wording.h"

#include <QDir>
#include <QScopedValueRollback>

namespace velisto {

QString PrompterModel::recordingsFolder() const
{
    // The first that applies wins: the chosen folder, then the project's, then the script's, then
    // the recorder's default. With nothing chosen, project /p gives /p/Aufnahmen; without a
    // project, script /s/a.json gives /s/Aufnahmen.
    if (!chosenRecordings().isEmpty())
        return chosenRecordings();
    if (!projectFolder().isEmpty())
        return projectFolder() + "/Aufnahmen";
    if (!fileURL().isEmpty())
        return folderOf(fileURL()) + "/Aufnahmen";
    return Recorder::defaultFolder();
}

bool PrompterModel::canChooseRecordingsFolder() const
{
    return recorder.isOff() && !lektorat();
}

bool PrompterModel::needsSetup() const
{
    // Only reading needs sections and a film, and a project that does without a film by choice is
    // complete with its sections alone.
    return !projectFolder().isEmpty() && mode() == PrompterMode::lesen
           && (segments().isEmpty() || (!hasVideo() && !withoutVideo()));
}

void PrompterModel::openProject(const QString& folder, const QString& script, const QString& video)
{
    if (!QFileInfo(folder).isDir()) {
        message = "Projekt ließ sich nicht öffnen: Den Ordner „" + fileNameOf(folder) + "“ gibt es nicht mehr.";
        return;
    }
    // The script is checked before the lock is taken and before the open project is touched, so a
    // refused one leaves everything as it was.
    if (!script.isEmpty() && !acceptScript(script))
        return;
    // Paths are compared in their standardized form, the one in which projectFolder is stored. For
    // the folder that is already open no second lock is taken: the script or film is just added
    // below and the project file saved.
    if (standardized(folder) != projectFolder()) {
        FolderLock lock = FolderLock::take(folder);
        const QString name = fileNameOf(standardized(folder));
        if (lock.outcome() == FolderLock::Outcome::taken) {
            message = "Das Projekt „" + name
                      + "“ ist schon in einem anderen Velisto offen und wird hier nicht geöffnet. Schließe es dort, "
                        "um hier daran zu arbeiten.";
            return;
        }
        if (lock.outcome() == FolderLock::Outcome::blocked) {
            const QString holder = lock.holder().isEmpty() ? QString() : " („" + lock.holder() + "“)";
            message = "Ein anderes Programm" + holder + " hält den Ordner des Projekts „" + name
                      + "“ fest, darum wird es hier nicht geöffnet. Sobald es ihn freigibt, lässt sich das Projekt "
                        "hier öffnen.";
            return;
        }
        // The project that is left stays held until what it has to write is in its files.
        const FolderLock left = std::exchange(m_projectLock, std::move(lock));
        switchProject(standardized(folder), script, video);
        return;
    }
    if (!script.isEmpty())
        loadScript(script);
    if (!video.isEmpty())
        attachVideo(video);
    if (!script.isEmpty() || !video.isEmpty())
        saveProjectFile();
}

void PrompterModel::switchProject(const QString& folder, const QString& script, const QString& video)
{
    leaveBookFolder(); // A take and what was typed into it stay with the project in which they were made.
    resumeListening = false;
    listening = false;
    fassung.clear();

    const ProjectFolder project{folder};
    // `file` stays empty when there is no readable project file, which the choice of script and
    // the save at the end depend on. `stored` replaces it with defaults, so that the single
    // entries can be read without asking each time.
    const std::optional<ProjectFile> file = project.read();
    const ProjectFile stored = file.value_or(ProjectFile{});
    {
        // Setting the mode below runs modeChanged, which calls saveProjectFile. The flag makes
        // that call return, as it would otherwise write a half-loaded project over the file being
        // read. It falls back at the end of this block, so the save further down does write.
        const QScopedValueRollback restoring(m_restoring, true);
        projectFolder = folder;

        clearScript();
        // A script that isn't there now is remembered by its path instead, and saveProjectFile
        // writes that path again. Otherwise one save while a disk is unplugged would lose the
        // entry. The film is treated the same way below.
        if (const QString path = project.script(script, file); QFileInfo::exists(path))
            loadScript(path);
        else
            m_missingScript = project.resolved(stored.skript);

        detachVideo();
        m_replacedVideo.clear();
        if (const QString path = project.video(video, file); !path.isEmpty())
            attachVideo(path);
        else
            m_missingVideo = project.resolved(stored.video);

        // Without a stored mode the current one stays.
        mode = stored.modus.value_or(mode());
        withoutVideo = stored.ohneVideo.value_or(false);
        chosenRecordings = project.resolved(stored.aufnahmen);
        // Needs the project folder, the script and the chosen recordings folder of the new
        // project, so it comes after them. The clean-up and the book that follow work with the
        // folders found here.
        noteOwnFolders();
        removeLeftovers(ownFolders());
        loadBook();
        recorder.recoverTakes(); // What a killed program was recording, handed over on its own time.
        jumpTo(0);
    }
    noteRecent(folder);
    if (!underTests())
        fassung.refresh(*this);
    // Merely opening a project never rewrites its file.
    if (!video.isEmpty() || (!script.isEmpty() && file))
        saveProjectFile();
    // Comes last so that the note is what remains in the message line.
    if (const QString note = otherProjectNote(); !note.isEmpty())
        message = note;
}

void PrompterModel::attachScript(const QString& file)
{
    // Without an open project, the folder that holds the script becomes the project.
    openProject(projectFolder().isEmpty() ? folderOf(file) : projectFolder(), file);
}

void PrompterModel::restoreLastProject()
{
    const auto lastScript = store.read<QString>("filePath");
    if (!recent().isEmpty())
        openProject(recent().first());
    else if (QFileInfo::exists(lastScript))
        attachScript(lastScript);
}

void PrompterModel::noteRecent(const QString& folder)
{
    setRecent(ProjectFolder::noting(folder, recent()));
}

void PrompterModel::setRecent(const QStringList& folders)
{
    store.write("recentProjects", folders);
    recent = folders;
}

void PrompterModel::noteOwnFolders()
{
    const ProjectFolder project{projectFolder()};
    // Without an open project there is no other one to keep apart from, so the answer is always
    // none.
    const auto otherProject = [&](const QString& path) {
        return projectFolder().isEmpty() ? std::nullopt : project.otherProjectHolding(path);
    };
    QStringList folders;
    QStringList others;
    // The recordings folder is one of them wherever it lies, also where "Aufnahmen" is a link to another disk. One that
    // is not there yet is made inside the project folder, or where it was chosen. In another project's folder, it is
    // that project's.
    for (const QString& folder : {projectFolder(), recordingsFolder()}) {
        // A folder counts as another project's or as our own, never both, and one that doesn't
        // exist is in neither list. With /a open and its recordings in project /b, the own folders
        // are just /a, and /b is among the others.
        if (const std::optional<QString> other = otherProject(folder))
            others.append(*other);
        else if (QFileInfo(folder).isDir())
            folders.append(folder);
    }
    if (const std::optional<QString> other = otherProject(fileURL()))
        others.append(*other);
    m_ownFolders = OwnFolders(folders, others);
}

QString PrompterModel::otherProjectNote() const
{
    if (projectFolder().isEmpty())
        return {};
    const ProjectFolder project{projectFolder()};
    QStringList notes;
    if (const std::optional<QString> other = project.otherProjectHolding(recordingsFolder()))
        notes.append("Die Aufnahmen dieses Projekts liegen im Ordner des Projekts „" + fileNameOf(*other)
                     + "“; Velisto schreibt von hier aus nichts hinein.");
    if (const std::optional<QString> other = project.otherProjectHolding(fileURL()))
        notes.append("Der Sprechertext „" + fileNameOf(fileURL()) + "“ gehört zum Projekt „" + fileNameOf(*other)
                     + "“; Velisto ändert ihn von hier aus nicht.");
    return notes.join(' ');
}

bool PrompterModel::noteMissingProjectFolder()
{
    // True means that the folder is gone and the message says so; the caller then has to stop.
    // Having no project at all is not a missing folder.
    if (projectFolder().isEmpty() || QFileInfo(projectFolder()).isDir())
        return false;
    message = "Den Projektordner „" + fileNameOf(projectFolder())
              + "“ gibt es nicht mehr: Er wurde umbenannt oder entfernt. Velisto legt ihn nicht neu an.";
    return true;
}

void PrompterModel::saveProjectFile()
{
    if (m_restoring || projectFolder().isEmpty() || Snapshot::folder())
        return;
    if (noteMissingProjectFolder())
        return;
    // Once the user has decided against a film, the path of a missing one must go too, or the next
    // line would save it again.
    if (withoutVideo())
        m_missingVideo.clear();
    const QString video = hasVideo() ? videoURL() : m_missingVideo;
    const QString script = fileURL().isEmpty() ? m_missingScript : fileURL();
    const auto saved =
        ProjectFolder{projectFolder()}.save(ownFolders(), video, script, mode(), withoutVideo(), chosenRecordings());
    if (!saved)
        message = "Projekt ließ sich nicht speichern: " + saved.error().description;
}

void PrompterModel::openAny(const QString& path)
{
    const QFileInfo entry(path);
    if (busy() || !entry.exists())
        return;
    // The order of the cases matters. The project file is recognized by its name before the kinds
    // are asked. A JSON file beside a readable project file opens that project with it as the
    // script, while any other JSON file joins the project that is open now.
    const QString folder = folderOf(path);
    if (entry.isDir())
        openProject(path);
    else if (entry.fileName() == ProjectFolder::projectFileName)
        openProject(folder);
    else if (isOfKind(path, FileKind::json) && ProjectFolder{folder}.read())
        openProject(folder, path);
    else if (isOfKind(path, FileKind::json))
        attachScript(path);
    else if (isOfKind(path, FileKind::audiovisual))
        openVideo(path);
    else if (std::ranges::any_of(DocumentActions::textTypes, [&](FileKind kind) { return isOfKind(path, kind); }))
        DocumentActions::importText(*this, path);
    else
        message = "„" + entry.fileName() + "“ ist weder Video noch Sprechertext noch Projektordner.";
}

void PrompterModel::openVideo(const QString& file)
{
    // The folder of the film becomes the project and keeps its name; nameAfterVideo is reached
    // only when a project is open already.
    if (projectFolder().isEmpty()) {
        openProject(folderOf(file), {}, file);
        return;
    }
    message = {};
    // Has to be noted before attachVideo puts the new film in its place.
    m_replacedVideo = hasVideo() ? videoURL() : m_missingVideo;
    attachVideo(file);
    withoutVideo = false;
    saveProjectFile();
    // Renaming comes after the save, so the project file moves along with the folder. A refused or
    // failed rename leaves a project that is saved under its old name.
    nameAfterVideo(file);
}

bool PrompterModel::canMoveProjectFolder() const
{
    // Without a recordings folder an assembly has nothing to write.
    const bool assembles = fassung.working() && QFileInfo::exists(recordingsFolder());
    // Each of these may still be reading or writing under the folder's present path, which a
    // rename would take away.
    return !assembles && recorder.isOff() && !recorder.isSaving() && !fassung.isAddingMusic() && !m_cutting.isRunning()
           && m_recognitions.isEmpty() && !m_bookExport.isRunning() && !fassung.isExporting()
           && camera.state() != CameraRecorder::State::recording && !headExporter.isRunning();
}

void PrompterModel::nameAfterVideo(const QString& video)
{
    const QString from = projectFolder();
    const std::optional<QString> to = ProjectFolder::renamed(from, video);
    if (!to || !canMoveProjectFolder())
        return;
    leaveBookFolder(); // Into the folder under its old name.
    if (!QDir().rename(from, *to))
        return;
    // Carries a path over to the new name. When /f/Neu becomes /f/Hafen, /f/Neu itself becomes
    // /f/Hafen, /f/Neu/Aufnahmen becomes /f/Hafen/Aufnahmen, and /x/film.mp4 stays as it is.
    const auto moved = [&](const QString& path) {
        const std::optional<QString> inside = relativePathInside(from, path);
        return standardized(path) == from ? *to : inside ? *to + '/' + *inside : path;
    };

    projectFolder = *to;
    chosenRecordings = moved(chosenRecordings());
    noteOwnFolders();
    m_missingScript = moved(m_missingScript);
    m_replacedVideo = moved(m_replacedVideo);
    QStringList folders = recent();
    std::ranges::replace(folders, from, *to);
    setRecent(folders);
    // Script and film are loaded again only if their path has changed; those outside the folder go
    // on undisturbed.
    if (const QString script = moved(fileURL()); script != fileURL())
        loadScript(script);
    if (const QString film = moved(videoURL()); film != videoURL())
        attachVideo(film);
    saveProjectFile();
    fassung.refresh(*this);
}

void PrompterModel::modeChanged()
{
    // Runs on a change of `mode`, also on one that comes from opening a project; the save at the
    // end then does nothing.
    if (!recorder.isOff()) {
        recorder.stop();
        recorder.explain(localWording("Aufnahme beendet, weil der Modus gewechselt hat. Zum Weitermachen ⌃⌥A."));
    }
    // A pending replacement ends with the mode, so a later free recording doesn't take the place
    // of a take chosen before.
    replaceTakeID = std::nullopt;
    if (mode() == PrompterMode::frei)
        showTakes = true;
    saveProjectFile();
}

} // namespace velisto
