/*
 * Carries out the user's commands for cutting a take and for choosing or opening the recordings
 * folder. The functions keep no state of their own: they ask through the panels, change the model
 * and report through its recorder. Choosing a folder ends in setFolder, which also moves the model
 * to the book of the new folder.
 */
#include "model/RecordingActions.h"

#include "base/Paths.h"
#include "model/PrompterModel.h"
#include "platform/desktop/Panels.h"

#include <QFileInfo>

namespace velisto::RecordingActions {

namespace {

QString folderOfLatestTakes(const PrompterModel& model)
{
    // The last take wins even if the recordings folder has been changed since. Without a take or
    // an existing folder the result is empty.
    if (const QString take = model.recorder.lastTakeURL(); !take.isEmpty())
        return folderOf(take);
    return QFileInfo::exists(model.recordingsFolder()) ? model.recordingsFolder() : QString();
}

} // namespace

void cutTake(PrompterModel& model)
{
    if (model.segments().isEmpty()) {
        model.recorder.show("Erst einen Sprechertext mit Zeiten laden.");
        return;
    }
    const std::optional<QString> take = model.platform.panels.chooseFile({
        .message = "Take wählen – er wird nach den Zeiten des Sprechertexts in einzelne Dateien geschnitten.",
        .confirmButton = "Schneiden",
        .startFolder = folderOfLatestTakes(model),
        .kinds = {FileKind::audio},
    });
    if (take)
        model.cutTake(*take);
}

void chooseFolder(PrompterModel& model)
{
    const std::optional<QString> folder = model.platform.panels.chooseFolder({
        .message = "Ordner für neue Aufnahmen wählen. Was schon aufgenommen ist, bleibt im alten Ordner.",
        .confirmButton = "Wählen",
        .startFolder = folderOf(model.recordingsFolder()),
    });
    if (folder)
        setFolder(model, *folder);
}

void setFolder(PrompterModel& model, const QString& folder)
{
    model.leaveBookFolder(); // A take goes into the book of the folder in which it lies.
    model.chosenRecordings = folder;
    model.noteOwnFolders();
    // Without an open project the choice goes into the general store, otherwise into the project
    // file.
    if (model.projectFolder().isEmpty())
        model.store.write("rec.folder", folder);
    else
        model.saveProjectFile();
    // A note about another project takes the place of the usual message. That message names
    // recordingsFolder() and not the argument, which may be empty for the default. The book is
    // loaded last, when the new folder is in force.
    const QString note = model.otherProjectNote();
    model.recorder.show(note.isEmpty() ? "Neue Aufnahmen landen in „" + model.recordingsFolder() + "“." : note);
    model.loadBook();
}

void showFolder(PrompterModel& model)
{
    const QString folder = model.recordingsFolder();
    if (QFileInfo::exists(folder))
        model.platform.panels.openFolder(folder);
    else
        model.recorder.show("Noch keine Aufnahmen. Sie landen in „" + folder + "“.");
}

} // namespace velisto::RecordingActions
