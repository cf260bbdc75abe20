#include "prompter/stage/ReadingStage.h"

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
        content->presentIf<ScriptColumn>(!model.segments().isEmpty() && !model.needsSetup(), model);
        message->showText(model.message());
    });
}

} // namespace velisto
