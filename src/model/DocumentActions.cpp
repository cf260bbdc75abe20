/*
 * Moves scripts between files and the model, with panels to choose the files. An imported text is
 * checked for size, read, split into sections and fitted to the film; it then becomes the
 * project's script or, with no project open, a draft. A JSON file skips these steps and is
 * attached directly. Scripts are written through the model's `commit`, while the text export
 * writes its file itself.
 */
#include "model/DocumentActions.h"

#include "base/FileError.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "core/ProjectFile.h"
#include "core/TextFile.h"
#include "model/PrompterModel.h"
#include "platform/desktop/Panels.h"
#include "platform/desktop/Wording.h"

#include <QDir>

namespace velisto {

namespace {

bool confirmReplace(Panels& panels, const QString& file)
{
    return panels.confirm(
        {.message = "Sprechertext ersetzen?",
         .detail = "Im Projekt gibt es schon „" + fileNameOf(file) + "“. Der importierte Text tritt an seine Stelle.",
         .buttons = {"Ersetzen", "Abbrechen"}});
}

// Mode and recorder line change only once the script has been committed. If the user declines to
// replace the old one, or the commit fails, both stay as they were.
void importIntoProject(PrompterModel& model, const Script& sections)
{
    // Both texts begin with a blank because the number of sections is put in front, as in "12
    // Abschnitte …".
    const char* timing = model.videoDuration() > 0
                             ? " Abschnitte auf die Filmlänge verteilt. Zeiten anpassen: Sprechertext bearbeiten (⌘E)."
                             : " Abschnitte, Zeiten aus der Textlänge. Anpassen: Sprechertext bearbeiten (⌘E).";
    const QString target = model.projectFolder() + '/' + ProjectFolder::defaultScriptName;
    if (QFileInfo::exists(target) && !confirmReplace(model.platform.panels, target))
        return;
    if (!model.commit(sections, target))
        return;
    model.mode = PrompterMode::lesen;
    model.recorder.show(QString::number(sections.size()) + localWording(timing));
}

QString scriptName(const PrompterModel& model)
{
    return model.fileURL().isEmpty() ? ProjectFolder::defaultScriptName : fileNameOf(model.fileURL());
}

// The folder of the open script comes first, then that of the project. The default folder is asked
// for last, as asking for it also creates it.
QString folderForScript(const PrompterModel& model)
{
    if (!model.fileURL().isEmpty())
        return folderOf(model.fileURL());
    return model.projectFolder().isEmpty() ? DocumentActions::defaultFolder() : model.projectFolder();
}

} // namespace

void DocumentActions::importText(PrompterModel& model)
{
    if (model.busy())
        return;
    const std::optional<QString> file = model.platform.panels.chooseFile(
        {.message =
             "Text (.txt, .rtf, .md) oder Sprechertext (.json) importieren. Leerzeilen trennen Abschnitte, „# Name“ benennt sie.",
         .startFolder = model.projectFolder(),
         .kinds = textTypes});
    if (file)
        importText(model, *file);
}

void DocumentActions::importText(PrompterModel& model, const QString& file)
{
    // Asked again although the other overload has done so: this one can be called without a panel,
    // and the model may have become busy while the panel was open.
    if (model.busy())
        return;
    // A script file brings its own sections and times, so it is neither split nor fitted.
    if (isOfKind(file, FileKind::json)) {
        model.attachScript(file);
        return;
    }
    // Comes before the reading, so that a file that is too large is not loaded first.
    if (const Result<void> size = checkTextFileSize(file); !size) {
        model.message = errorInFile(file, size.error()).description;
        return;
    }
    const std::optional<QString> text = readText(file);
    if (!text) {
        model.message = "„" + fileNameOf(file) + "“ ließ sich nicht als Text lesen.";
        return;
    }
    const Script sections = Segment::fitted(Segment::fromPlainText(*text), model.videoDuration());
    // Checks the sections as fitted. One result serves both ways out, so a script that fails here
    // becomes neither a draft nor the project's script. An empty text is reported before this
    // result is looked at.
    const Result<void> fits = Segment::checkLength(sections);
    if (sections.isEmpty())
        model.message = "In „" + fileNameOf(file) + "“ steht kein Text.";
    else if (!fits)
        model.message = errorInFile(file, fits.error()).description;
    else if (model.projectFolder().isEmpty())
        model.startDraft(sections, stemOf(file) + ".json");
    else
        importIntoProject(model, sections);
}

void DocumentActions::exportText(PrompterModel& model)
{
    if (model.segments().isEmpty())
        return;
    // Only the ending changes: a script "Szene 1.json" is proposed as "Szene 1.txt".
    const std::optional<QString> target = model.platform.panels.chooseTarget(
        {.proposedName = stemOf(scriptName(model)) + ".txt", .kinds = {FileKind::plainText}});
    if (!target)
        return;
    if (const Result<void> written =
            writeFile(model.ownFolders(), *target, Segment::plainText(model.segments()).toUtf8());
        !written)
        model.message = "Export fehlgeschlagen: " + written.error().description;
}

bool DocumentActions::saveAs(PrompterModel& model, const Script& sections)
{
    // A draft proposes the name it got at import. Otherwise the name of the open script is used,
    // or the default name if there is none.
    const std::optional<QString> target = model.platform.panels.chooseTarget(
        {.message = "Sprechertext speichern (JSON, wie im Pultiva)",
         .proposedName = model.draftName.isEmpty() ? scriptName(model) : model.draftName,
         .startFolder = folderForScript(model),
         .kinds = {FileKind::json}});
    // False both after a cancelled panel and after a failed commit.
    return target && model.commit(sections, *target);
}

QString DocumentActions::defaultFolder()
{
    QString folder = QDir::homePath() + "/Documents/Velisto";
    QDir().mkpath(folder);
    return folder;
}

void openFilePanel(PrompterModel& model)
{
    if (model.busy())
        return;
    const std::optional<QString> file =
        model.platform.panels.chooseFile({.message = "Sprechertext (JSON mit szene, start, ende, text) auswählen",
                                          .startFolder = folderOf(model.fileURL()),
                                          .kinds = {FileKind::json}});
    if (file)
        model.attachScript(*file);
}

} // namespace velisto
