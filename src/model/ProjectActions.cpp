/*
 * Asks through the desktop panels for a project folder, a script or a film and hands the chosen
 * path to the model, which does the opening. The functions return at once while the model is busy,
 * and return again when the panel gives no path, so a cancelled choice leaves the state alone.
 */
#include "model/ProjectActions.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "core/ProjectFile.h"
#include "model/PrompterModel.h"
#include "platform/desktop/Panels.h"

namespace velisto::ProjectActions {

void newProject(PrompterModel& model)
{
    if (model.busy())
        return;
    const std::optional<QString> folder = model.platform.panels.chooseTarget(
        {.title = "Neues Projekt",
         .message = "Ordner für Sprechertext, Video-Verweis und Aufnahmen. Video und Sprechertext wählst du danach.",
         .confirmButton = "Anlegen",
         .proposedName = ProjectFolder::freshName,
         .startFolder = folderOf(model.projectFolder())});
    if (!folder)
        return;
    const auto notMade = [](const Error& cause) {
        return Error{"Ordner ließ sich nicht anlegen: " + cause.description};
    };
    // The folder has to be there before openProject, which refuses a path that is no directory.
    if (const Result<void> made = makeFolder(model.ownFolders(), *folder, notMade); !made) {
        model.message = made.error().description;
        return;
    }
    // Set before opening, because switchProject keeps the current mode when the project file names
    // none. A new folder therefore starts in `lesen`, while an existing project with a stored mode
    // gets that one back.
    model.mode = PrompterMode::lesen;
    model.openProject(*folder);
}

void open(PrompterModel& model)
{
    if (model.busy())
        return;
    const std::optional<QString> path =
        model.platform.panels.chooseFileOrFolder({.message = "Projektordner, Sprechertext (JSON) oder Video öffnen",
                                                  .startFolder = model.projectFolder(),
                                                  .kinds = {FileKind::json, FileKind::audiovisual}});
    if (path)
        model.openAny(*path);
}

void openVideo(PrompterModel& model)
{
    if (model.busy())
        return;
    const std::optional<QString> file = model.platform.panels.chooseFile(
        {.message = "Video wählen. Seine Abspielposition ist dann die Filmzeit.",
         .startFolder = model.hasVideo() ? folderOf(model.videoURL()) : model.projectFolder(),
         .kinds = {FileKind::audiovisual}});
    if (file)
        model.openVideo(*file);
}

} // namespace velisto::ProjectActions
