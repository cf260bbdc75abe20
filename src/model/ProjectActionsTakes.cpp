/*
 * Brings the free takes out of their book, either as a script for reading or as exported files.
 * The script is cut first and written only after the user has chosen a target; the export goes to
 * the model, and its outcome arrives later in a callback that reports in the recorder's notice.
 */
#include "model/ProjectActions.h"

#include "base/Paths.h"
#include "core/ProjectFile.h"
#include "model/PrompterModel.h"
#include "platform/desktop/Panels.h"

namespace velisto::ProjectActions {

namespace {

constexpr double longestSection = 12;
constexpr double shortestSentence = 2;

} // namespace

void adoptAsScript(PrompterModel& model)
{
    if (model.busy())
        return;
    const Script sections = model.book().segments(longestSection, shortestSentence);
    if (sections.isEmpty()) {
        model.recorder.show("Noch keine Takes mit Text.");
        return;
    }
    const std::optional<QString> file = model.platform.panels.chooseTarget(
        {.message = QString::number(sections.size()) + " Abschnitte aus " + QString::number(model.book().takes.size())
                    + " Takes als Sprechertext speichern",
         .proposedName = ProjectFolder::defaultScriptName,
         .startFolder = model.projectFolder(),
         .kinds = {FileKind::json}});
    // The mode changes only once the sections are in the file. After a cancelled panel or a failed
    // commit the user stays with the free takes.
    if (!file || !model.commit(sections, *file))
        return;
    model.mode = PrompterMode::lesen;
    model.saveProjectFile();
}

void exportTakes(PrompterModel& model)
{
    // The time in the name keeps exports made at different times apart. The callback holds its own
    // copy of the path, since it runs after this function has returned.
    const QString target = model.freeStore().folder + "/Export " + timeStamp(QDateTime::currentDateTime());
    model.exportBook(target, [&model, target](const Result<qsizetype>& count) {
        if (!count) {
            model.recorder.show("Export fehlgeschlagen: " + count.error().description);
            return;
        }
        model.recorder.show(QString::number(*count) + " Takes und „Spur ab 0-00.wav“ exportiert.");
        model.platform.panels.reveal(target);
    });
}

} // namespace velisto::ProjectActions
