/*
 * Measures the free mode: recognising speech in a take, working in a long list of takes, and
 * starting the program on a project that has thousands. Recognition is compared with the bare
 * engine on the same sound, while a playing clock shows whether the main thread keeps its pace.
 * The list is driven through real widgets and key events, and the start through the program
 * itself, which reads a project prepared and saved by a model in this process.
 */
#include "bench/Bench.h"

#include "platform/inference/Inference.h"
#include "platform/inference/ParakeetRecognizer.h"
#include "platform/inference/SpeechPieces.h"
#include "prompter/takes/TakeList.h"
#include "prompter/takes/TakesSidebar.h"
#include "support/ModelFixture.h"
#include "support/RunningProgram.h"
#include "support/Services.h"
#include "support/Views.h"
#include "widgets/TextFields.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>

#include <parakeet.h>

namespace velisto::bench {
namespace {

constexpr double frameMilliseconds = 1000.0 / 60;
/// Half a frame, so that the letter shows in the same frame.
constexpr double keystrokeMilliseconds = 8;

/// The engine alone, from loading its model to its last word, on sound that is already cut and converted.
void runBareEngine(const QString& model, const std::vector<SpeechPieces::Piece>& pieces)
{
    // An empty callback keeps the engine's log out of the printed figures.
    parakeet_log_set([](ggml_log_level, const char*, void*) {}, nullptr);
    parakeet_context* engine = parakeet_init_from_file_with_params(qUtf8Printable(model), {.use_gpu = false});
    parakeet_full_params options = parakeet_full_default_params(PARAKEET_SAMPLING_GREEDY);
    for (const SpeechPieces::Piece& piece : pieces) {
        // Asked anew for each piece, so a thread count that changes during the run takes effect
        // from the next one.
        options.n_threads = Inference::threadCount();
        parakeet_full(engine, options, piece.samples.data(), static_cast<int>(piece.samples.size()));
    }
    parakeet_free(engine);
}

/// Recognises the whole book while the film runs. Returns by how many milliseconds the latest tick was late.
double recognizeWhilePlaying(PrompterModel& model)
{
    // The loop looks at the first take on every tick of the clock and ends once its status is no
    // longer laeuft. The model must therefore be playing already, for without ticks this would
    // never return.
    QEventLoop loop;
    QElapsedTimer sinceTick;
    double longestGap = 0;
    QObject::connect(&model.clock, &Observable::changed, &loop, [&] {
        longestGap = std::max(longestGap, static_cast<double>(sinceTick.restart()));
        if (model.book().takes.first().status != FreeTake::Status::laeuft)
            loop.quit();
    });
    model.retranscribeAll();
    sinceTick.start();
    loop.exec();
    // A tick is due every 16.7 ms, so a gap of 67 ms means that it came about 50 ms late.
    return longestGap - frameMilliseconds;
}

const Benchmark recognition("free-recognition", [] {
    // On a processor without support the benchmark prints nothing and still counts as run.
    if (!Inference::cpuIsSupported())
        return;
    const spoken::InstalledModel installed;
    const HostClock clock;
    ParakeetRecognizer recognizer;
    ModelRig rig({.hostClock = &clock, .speech = &recognizer});
    rig.openProjectWith({});
    rig.model.mode = PrompterMode::frei;
    // One take of 300 seconds, whose sound is the file written below.
    rig.model.book = {{{.ende = 300, .teile = {{"lang.wav", 0}}}}};
    rig.model.saveBook();
    rig.model.togglePlay();

    const QString file = rig.model.freeStore().folder + "/lang.wav";
    // 29 repeats after the first pass say the sentence thirty times. The 540 words expected below
    // are 18 for each of them.
    runTool("sox", {spoken::sentenceFile(), "-r48000", "-b24", file, "repeat", "29"});
    // Cut before any timing starts, so that the bare engine is charged for recognition alone. The
    // program's own figure includes whatever else it does with the sound, and the limit of 1.1
    // leaves a tenth for that.
    std::vector<SpeechPieces::Piece> pieces;
    for (SpeechPieces reader = SpeechPieces::open(file).value(); !reader.atEnd();)
        pieces.push_back(reader.next().value());

    std::vector<double> bare;
    std::vector<double> whole;
    double latest = 0;
    for (int round = 0; round < 5; ++round) {
        bare.push_back(millisecondsFor([&] { runBareEngine(installed.path, pieces); }));
        whole.push_back(millisecondsFor([&] { latest = std::max(latest, recognizeWhilePlaying(rig.model)); }));
    }
    report("the bare engine on five minutes", median(bare), "ms");
    reportAtLeast("words found", static_cast<double>(rig.model.book().takes.first().woerter.size()), 540, "");
    reportAtMost("recognising the take, against the bare engine", median(whole) / median(bare), 1.1, "x");
    reportAtMost("latest tick meanwhile", latest, 50, "ms");
});

/// With `repeats`, each take's text is said that many times over.
TakeBook takesOf(int count, int repeats = 1)
{
    // The sentence needs at least 18 words, as the takes use its first 3 to 18 in turn. The number
    // in front makes every text different, and `woerter` holds the words once, whatever `repeats`
    // says.
    const QList<TimedWord> sentence = spoken::sentenceWords();
    TakeBook book;
    for (int i = 0; i < count; ++i) {
        const QList<TimedWord> words = sentence.first(3 + i % 16);
        book.takes.append({.start = 5.0 * i,
                           .ende = 5.0 * i + 4,
                           .text = QString::number(i) + ' ' + (TakeBook::join(words) + ' ').repeated(repeats),
                           .woerter = words,
                           .status = allCases<FreeTake::Status>().value(i % 10, FreeTake::Status::fertig)});
    }
    return book;
}

const Benchmark takeList("free-list", [] {
    ModelRig rig;
    rig.openProjectWith({});
    rig.model.book = takesOf(1000);
    TakesSidebar sidebar(rig.model);
    report("opening a list of 1,000 takes", millisecondsFor([&] { showView(sidebar, {300, 1000}); }), "ms");

    const auto& list = named<TakeList>(sidebar, "Takes");
    QScrollBar& bar = *list.verticalScrollBar();
    std::vector<double> frames;
    // Moves on by a quarter of a page, so most rows stay in view while the whole viewport is
    // painted again. setValue() stops at the maximum, which ends the loop. repaint() paints before
    // it returns, so the time includes it.
    while (bar.value() < bar.maximum()) {
        frames.push_back(millisecondsFor([&] {
            bar.setValue(bar.value() + bar.pageStep() / 4);
            list.viewport()->repaint();
        }));
    }
    reportAtMost("a wholly repainted frame of scrolling", median(frames), frameMilliseconds, "ms");

    report("the slowest of these frames", std::ranges::max(frames), "ms");

    int step = 0;
    const auto resize = [&] {
        // A widget that already has the size asked for gets no resize event, hence one pixel more
        // each time: 401, 402 and so on.
        sidebar.resize(400 + ++step, 1000);
        QCoreApplication::processEvents();
    };
    reportAtMost("a step of dragging the column wider", medianMilliseconds(20, resize), frameMilliseconds, "ms");

    // The text field is to show the last of the 1,000 takes. The cursor goes to the end of the
    // line, and the letters of all rounds add up there.
    rig.model.selectedTakeID = rig.model.book().takes.last().id;
    auto& field = named<TextArea>(sidebar, "Text des Takes");
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_End);
    const auto type = [&] {
        QTest::keyClick(&field, 'a');
        settle();
    };
    reportAtMost("a keystroke in a take's text, on the main thread", medianMilliseconds(20, type),
                 keystrokeMilliseconds, "ms");
    const auto typeAndWrite = [&] {
        type();
        // Writes at once what the keystroke changed, so this figure holds the typing and the
        // saving together.
        rig.model.flushBook();
    };
    report("a keystroke until the book is in its file", medianMilliseconds(20, typeAndWrite), "ms");
});

/// From the start of the program until its window shows, in the free mode of a project with these takes.
double startUpSeconds(int takes, int repeats = 1)
{
    ModelRig rig;
    const QString project =
        rig.openProjectWith({{"Anfang", 1, 5, "Guten Tag.", {}}}, "Projekt " + QString::number(takes));
    rig.model.withoutVideo = true;
    rig.model.mode = PrompterMode::frei;
    rig.model.saveProjectFile();
    rig.model.book = takesOf(takes, repeats);
    rig.model.saveBook();
    // The program reads the project from disk, so the book has to be in its file before the first
    // start.
    rig.model.flushBook();
    std::vector<double> starts(3);
    // Each program is a temporary object, destroyed before the next one starts, so no two of them
    // compete.
    std::ranges::generate(starts, [&] { return RunningProgram({.project = project}).startUpTime().count(); });
    return median(starts);
}

const Benchmark startUp("free-start", [] {
    const PrivateSoundServer sound;
    const double none = startUpSeconds(0);
    const double many = startUpSeconds(3000);
    report("first window without takes", none, "s");
    reportAtMost("first window with 3,000 free takes", many, 1, "s");
    report("the same, against none", many / none, "x");
    constexpr int repeats = 30;
    // Takes of 3 to 18 words have 10.5 on average, which thirty repeats turn into some 315 words.
    reportAtMost("first window with 3,000 free takes of about 1,500 characters", startUpSeconds(3000, repeats), 1, "s");
});

} // namespace
} // namespace velisto::bench
