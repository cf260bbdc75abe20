/*
 * Chooses what the reading stage shows and lays the model's message over it. An observer of the
 * model makes the choice again on its changes.
 */
#include "prompter/stage/ReadingStage.h"

#include "prompter/NoProjectView.h"
#include "prompter/ProjectSetupView.h"
#include "prompter/stage/ScriptColumn.h"
#include "prompter/stage/StageNote.h"
#include "widgets/Layouts.h"
#include "widgets/Theme.h"
#include "widgets/ViewSlot.h"

namespace velisto {

ReadingStage::ReadingStage(PrompterModel& model)
    : Surface(nullptr, Stage::background)
{
    auto* content = new ViewSlot;
    auto* message = new StageNote(StageNote::Kind::warning);
    setLayout(layers({content, message}));
    setAccessibleName("Bühne");
    useStageScheme(this);

    observe({&model}, this, [&model, content, message] {
        // The order matters: a needed setup wins even when segments exist, and the script appears
        // only when neither earlier case applies.
        if (model.needsSetup())
            content->present<ProjectSetupView>(model);
        else if (model.segments().isEmpty())
            content->present<NoProjectView>(model);
        else
            content->present<ScriptColumn>(model);
        message->showText(model.message());
    });
}

} // namespace velisto
