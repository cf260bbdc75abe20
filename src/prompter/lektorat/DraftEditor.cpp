/*
 * Lets the user write a text by hand, with field, length display and buttons all working on the
 * one shared draft. The field is bound to the draft's text, and each change of the draft has the
 * length measured against the budget. Cancelling only clears `editingID`; accepting is left to the
 * caller's function.
 */
#include "prompter/lektorat/DraftEditor.h"

#include "prompter/lektorat/LengthIndicator.h"
#include "widgets/Bindings.h"
#include "widgets/Button.h"
#include "widgets/Layouts.h"

namespace velisto {

namespace {

constexpr int fewestLines = 4;
constexpr int mostLines = 12;

/// Below this width the buttons go under the length.
constexpr int widthForOneLine = 380;

} // namespace

DraftEditor::DraftEditor(LektoratDraft& draft, const QString& szene, int budget, std::function<void()> accept)
{
    auto* field = new TextArea("Neuer Text für " + szene, fewestLines, mostLines);
    field->setFont(Typo::cardText());
    bound(field, draft.text)->moveCursor(QTextCursor::End);
    // Whoever focuses the editor as a whole lands in the text field.
    setFocusProxy(field);

    auto* length = new LengthIndicator;
    observe({&draft}, length, [&draft, length, budget] { length->measure(draft.text(), budget); });
    auto* cancel = new Button("Abbrechen", {.size = ControlSize::small}, [&draft] { draft.editingID = {}; });
    auto* confirm =
        new Button("Übernehmen", {.role = ButtonRole::prominent, .size = ControlSize::small}, std::move(accept));

    m_bar = row({length, row({Stretch{}, cancel, confirm})});
    setLayout(column({field, m_bar}));
}

void DraftEditor::resizeEvent(QResizeEvent* /*event*/)
{
    // At 379 the buttons go below, at 380 beside the length.
    m_bar->setDirection(width() < widthForOneLine ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

} // namespace velisto
