/*
 * Measures how long the editor takes to open and to answer a key press, on a script of 10 and one
 * of 1,000 sections. The ratio of the two key press figures shows whether typing slows down as the
 * script grows.
 */
#include "bench/Bench.h"

#include "prompter/editor/EditorView.h"
#include "support/ModelFixture.h"
#include "support/Views.h"

#include <QTest>

namespace velisto::bench {
namespace {

struct EditorCost {
    double opening;
    double keyPress;
};

/// Both figures include painting. The editor opens in the middle of the script.
EditorCost editorCost(int sectionCount)
{
    const QString paragraph = QString("Am Morgen liegt der Nebel noch über dem Tal. ").repeated(4) + "\n\n";
    ModelRig rig;
    rig.openProjectWith(Segment::fromPlainText(paragraph.repeated(sectionCount)));
    rig.model.seek(rig.model.length() / 2);

    // emplace() destroys the editor of the round before; the last one stays for the typing below.
    std::optional<EditorView> editor;
    const double opening = medianMilliseconds(7, [&] {
        showView(editor.emplace(rig.model), {1100, 800});
        editor->repaint();
    });

    const QList<QTextEdit*> boxes = editor->findChildren<QTextEdit*>();
    // Only a wholly visible box will do, since both figures are to include painting. One must
    // exist, as the result is dereferenced unchecked.
    QTextEdit* box = *std::ranges::find_if(boxes, [](auto* b) { return b->visibleRegion() == QRegion(b->rect()); });
    box->setFocus();
    const double keyPress = medianMilliseconds(400, [&] {
        QTest::keyClick(box, 'a');
        settle();
        QTest::keyClick(box, Qt::Key_Backspace);
        settle();
    });
    // Each round presses two keys, and the Backspace keeps the text from growing.
    return {opening, keyPress / 2};
}

const Benchmark editor("editor", [] {
    const EditorCost few = editorCost(10);
    const EditorCost many = editorCost(1000);
    constexpr double noise = 1.2;
    reportAtMost("opening the editor on 1,000 sections", many.opening, 200, "ms");
    report("a key press among 1,000 sections", many.keyPress, "ms");
    reportAtMost("the same, against 10 sections", many.keyPress / few.keyPress, noise, "x");
});

} // namespace
} // namespace velisto::bench
