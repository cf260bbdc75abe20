/*
 * Times showing and resizing the reading stage, opening the editor and pressing a key, on a script
 * whose one section holds 199,990 characters. costsOf() does all four steps for one text and is
 * run twice, on a single unbroken word and on text of equal length with spaces. Each cost is held
 * against a limit in milliseconds and against its counterpart, so that trouble with a missing line
 * break shows apart from the cost of sheer length.
 */
#include "bench/Bench.h"

#include "prompter/editor/EditorView.h"
#include "prompter/stage/ReadingStage.h"
#include "support/ModelFixture.h"
#include "support/Views.h"

#include <QCoreApplication>
#include <QTest>

namespace velisto::bench {
namespace {

/// With the section's name, just under the longest script.
constexpr qsizetype characters = 199'990;

struct Costs {
    double stage;
    double resize;
    double editor;
    double keyPress;
};

/// The reading stage and the editor on a script whose one section holds `text`.
Costs costsOf(const QString& text)
{
    ModelRig rig;
    rig.openProjectWith({{"Eins", 1, 60, text, {}}});
    rig.model.withoutVideo = true;
    // A shortened or refused text would make the figures below those of a smaller script.
    if (rig.model.segments().value(0).text != text)
        qFatal("The script was not taken.");
    Costs costs{};
    {
        // The stage ends with this block, so it adds nothing to the editor's figures.
        ReadingStage stage(rig.model);
        costs.stage = millisecondsFor([&] {
            showView(stage, {1920, 1080});
            stage.repaint();
        });
        int step = 0;
        costs.resize = medianMilliseconds(5, [&] {
            // The widths are 1640, 1680 and so on: no run repeats a size, which would leave
            // nothing to lay out.
            stage.resize(1600 + 40 * ++step, 1080);
            QCoreApplication::processEvents();
            stage.repaint();
        });
    }
    // The optional lets the construction fall within the timed step while the editor lives on for
    // the key presses.
    std::optional<EditorView> editor;
    costs.editor = millisecondsFor([&] {
        showView(editor.emplace(rig.model), {1100, 800});
        editor->repaint();
    });
    QTextEdit* box = editor->findChildren<QTextEdit*>().value(0);
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    costs.keyPress = medianMilliseconds(5, [&] {
        QTest::keyClick(box, 'a');
        settle();
    });
    return costs;
}

const Benchmark longWord("long-word", [] {
    // The extra repetition makes up for the division rounding down: 199,990 / 9 + 1 is 22,222,
    // which gives 199,998 letters to cut from.
    const Costs word = costsOf(QString("Hafenmole").repeated(characters / 9 + 1).first(characters));
    const Costs words = costsOf(QString("Hafen mole").repeated(characters / 10 + 1).first(characters));
    const auto both = [](const QString& what, double ofWord, double ofWords) {
        reportAtMost(what + ", a word of 199,990 letters", ofWord, 100, "ms");
        reportAtMost("the same, against words of the same length", ofWord / ofWords, 2, "x");
    };
    both("showing the reading stage", word.stage, words.stage);
    both("a step of resizing it", word.resize, words.resize);
    both("opening the editor", word.editor, words.editor);
    both("a key press in the section's text", word.keyPress, words.keyPress);
});

} // namespace
} // namespace velisto::bench
