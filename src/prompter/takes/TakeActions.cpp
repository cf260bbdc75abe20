#include "prompter/takes/TakeActions.h"

#include "model/PrompterModel.h"

#include <QMenu>

namespace velisto::TakeActions {

void addTo(QMenu& menu, PrompterModel& model, const QUuid& id, Deleting deleting)
{
    if (!model.book().find(id))
        return;
    const auto add = [&](const QString& title, void (PrompterModel::*operation)(QUuid)) {
        return menu.addAction(title, &model, [&model, operation, id] { (model.*operation)(id); });
    };
    add("Anhören", &PrompterModel::playTake);
    add("Film an diese Stelle", &PrompterModel::seekToTake);
    menu.addSeparator();
    add("Neu aufnehmen", &PrompterModel::rerecord);
    add("Mit dem nächsten Take zusammenführen", &PrompterModel::mergeTakeWithNext)
        ->setEnabled(model.book().after(id) != nullptr);
    add("Text neu erkennen", &PrompterModel::transcribe);
    if (deleting == Deleting::offered) {
        menu.addSeparator();
        add("Löschen", &PrompterModel::deleteTakeUndoably);
    }
}

} // namespace velisto::TakeActions
