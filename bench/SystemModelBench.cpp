/*
 * Measures what bounding an answer and keeping a series of requests save on the system model, and
 * how real weights do on two fixed scripts. "systemmodel" needs no real weights: it runs against
 * toy models, which no call takes as an argument but which stay alive as locals throughout the
 * runs. "realsystemmodel" links a model file into the user's place for the time of its run, then
 * reports shortening, answer lengths and a story that has to be cut off. Whole runs go through
 * LektoratRunner, single questions straight to SystemModel::Series.
 */
#include "bench/Bench.h"

#include "ai/AppleClient.h"
#include "ai/CharBudget.h"
#include "ai/LektoratPrompt.h"
#include "ai/LektoratRunner.h"
#include "ai/LektoratSession.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "platform/inference/Inference.h"
#include "platform/inference/SystemModel.h"
#include "support/ToyLanguageModel.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace velisto::bench {
namespace {

// The prompts, the runner and the budgets all take this one value; with different ones, proposals
// would be counted against another budget than the one the model was asked to keep.
constexpr double cps = 16;
constexpr int charactersPerToken = 3; // About what real models make of German.

/// The system model as it was asked before: each request on its own, with the model loaded anew.
class OneRequestAtATime : public AppleClient {
public:
    // The qualified call goes past AppleClient's own series to that of the base class, so the
    // runner gets a series that keeps nothing from one request to the next.
    std::unique_ptr<AISeries> series() const override { return AIClient::series(); }
};

/// The words of what the Lektorat asks about `batch`.
QString wordsOf(const QList<LektoratInput>& all, const QList<LektoratInput>& batch)
{
    // Put together by the same calls as the request in loopingModel(), so the toy model is given
    // the text that it will be asked about.
    return AppleClient::instructions(
               {.system = LektoratPrompt::system(LektoratPrompt::builtInStyle()), .schema = LektoratPrompt::schema()})
           + LektoratPrompt::user(all, batch, cps, {});
}

/// Sections "s1", "s2" … of a few seconds each, with texts of a few sentences.
QList<LektoratInput> sections(int count)
{
    Script script;
    for (int i = 0; i < count; ++i) {
        // Sections at odd indices hold the sentence twice: "s2" runs from 6.0 to 11.5 with two
        // sentences, "s3" from 12.0 to 17.5 with one. trimmed() drops the space after the last
        // one.
        const QString text = QString("Die Kräne heben, was die Nacht gebracht hat. ").repeated(1 + i % 2).trimmed();
        script.append({"s" + QString::number(i + 1), i * 6.0, i * 6.0 + 5.5, text, {}});
    }
    return LektoratSession::inputs(script);
}

// Times a whole run and tallies the batches that came back with an error. A failed batch need not
// take as long as an answered one, so times compare only if none failed.
double secondsOfRun(const AIClient& client, const QList<LektoratInput>& inputs)
{
    int failed = 0;
    const auto count = [&](const LektoratRunner::BatchResult& batch) { failed += batch.error ? 1 : 0; };
    const double seconds =
        millisecondsFor([&] {
            LektoratRunner::run(client, {inputs, cps, LektoratPrompt::builtInStyle(), ""}, count, {});
        })
        / 1000;
    if (failed > 0)
        report("batches that failed, which makes the figures meaningless", failed, "");
    return seconds;
}

/// A model that repeats the beginning of its answer and the texts it was given, and never closes the object.
void loopingModel()
{
    const QList<LektoratInput> all = sections(8);
    const QList<LektoratInput> batch = all.first(2);
    // The piece ends with a comma after a finished entry, so however often it is repeated, the
    // array stays open and the model has no end to reach by itself.
    const QString loop = "\"abschnitte\": [{\"szene\": \"s1\", \"text\": \"" + batch[0].text + "\"}, ";
    const ToyLanguageModel model({.answer = loop,
                                  .repeatsForever = true,
                                  .charactersPerToken = charactersPerToken,
                                  .wordsOf = wordsOf(all, batch),
                                  .shape = ToyLanguageModel::billionWeights});
    const AIRequest request{.system = LektoratPrompt::system(LektoratPrompt::builtInStyle()),
                            .user = LektoratPrompt::user(all, batch, cps, {}),
                            .schema = LektoratPrompt::schema()};
    // A new series for each call, so that no call profits from what an earlier one loaded or read.
    // The work is taken inside the timed step because the series ends with it.
    const auto secondsOf = [&](qsizetype longestAnswer) {
        SystemModel::Work work;
        const double taken = millisecondsFor([&] {
            SystemModel::Series series;
            std::ignore = series.respond({AppleClient::instructions(request), request.user, longestAnswer}, {});
            work = series.lastWork();
        });
        return std::pair{taken / 1000, work};
    };
    const auto reportOf = [](const QString& what, double seconds, const SystemModel::Work& work) {
        report(what, seconds, "s");
        report("  tokens of its prompt", work.read, "");
        report("  tokens of its answer until the stop", work.written, "");
    };
    // Once before and once after the other, since the machine may be busier at one time than at another.
    const qsizetype longest = LektoratPrompt::longestAnswer(batch, cps);
    const auto [boundedBefore, bounded] = secondsOf(longest);
    const auto [unboundedSeconds, unbounded] = secondsOf(0);
    // Averaging the runs on either side evens out a steady drift: bounded runs of 10 s and 12 s
    // give 11 s, the value for the moment of the unbounded run between them. Only the time is
    // averaged; the token counts in `bounded` are those of the first run.
    const double boundedSeconds = (boundedBefore + secondsOf(longest).first) / 2;
    reportOf("a batch of two sections on a model that never ends, as before", unboundedSeconds, unbounded);
    reportOf("the same batch, stopped at the longest answer it can need", boundedSeconds, bounded);
    // A ratio of two times from the same machine, so the limit doesn't depend on how fast that
    // machine is.
    reportAtMost("the stopped batch against the one before", boundedSeconds / unboundedSeconds, 0.45, "x");
}

/// A run of four batches.
void keptInstructions()
{
    // The literals join into one complete entry. Unlike the looping model's, the answer built from
    // it below closes its array and its object, so it ends by itself.
    const QString entry = R"({"szene": "s1", "text": "Die Kräne heben, was die Nacht gebracht hat, und der Hafen )"
                          R"(erwacht.", "begruendung": "Der Abschnitt ist sauber und hält das Budget, daher bleibt )"
                          R"(er fast unverändert; nur der Schluss ist etwas runder geworden."})";
    const QList<LektoratInput> inputs = sections(8);
    const ToyLanguageModel model({.answer = "{\"abschnitte\": [" + entry + ", " + entry + "]}",
                                  .charactersPerToken = charactersPerToken,
                                  .wordsOf = wordsOf(inputs, inputs.first(2)),
                                  .shape = ToyLanguageModel::billionWeights});
    // As above, each once before and once after the other.
    double separate = secondsOfRun(OneRequestAtATime(), inputs);
    // The order is separate, kept, kept, separate, so both means centre on the same moment. If
    // each run took 1 s longer than the one before, runs of 10 s and 8 s would give 11.5 s and 9.5
    // s: both are shifted by 1.5 s.
    const double kept = (secondsOfRun(AppleClient(), inputs) + secondsOfRun(AppleClient(), inputs)) / 2;
    separate = (separate + secondsOfRun(OneRequestAtATime(), inputs)) / 2;
    report("four batches, each one asked on its own as before", separate, "s");
    report("one run of the four, keeping the model and its instructions", kept, "s");
    reportAtMost("the run that keeps them against the batches on their own", kept / separate, 0.8, "x");
}

/// A film of a minute, spoken freely: eight sections with fillers and repetitions, each of about six and a half
/// seconds.
QList<LektoratInput> explainer()
{
    // The order of the sections matters: realAnswers() and realStory() take "Lösung" and
    // "Speicher" as a batch by their position, with mid(4, 2).
    const Script script{
        {"Intro", 0, 6.5,
         "Also, ähm, ich zeig euch heute mal, wie ich morgens mit dem kleinen Lautsprecher hier aufwache."},
        {"Alltag", 7.5, 14,
         "Früher hab ich, äh, jeden Abend am Handy rumgedrückt, bis ich irgendwann, ja, eingeschlafen bin."},
        {"Problem", 15, 21.5,
         "Und das Problem war halt, dass das Handy die ganze Nacht, die ganze Nacht an war und geleuchtet hat."},
        {"Idee", 22.5, 29,
         "Dann hab ich mir gedacht, okay, ich brauch eigentlich nur Musik und einen Schlaf-Timer, mehr nicht."},
        {"Lösung", 30, 36.6,
         "Und genau das macht der hier, also man drückt einmal oben drauf, und nach dreißig Minuten ist Ruhe."},
        {"Speicher", 37.5, 44.15,
         "Im Speicher sind, ähm, so um die zwanzig Hörbücher, die lade ich einfach, einfach per Kabel rauf."},
        {"Preis", 45, 51.5,
         "Gekostet hat er, glaub ich, so um die vierzig Euro, und das ist, finde ich, echt, echt in Ordnung."},
        {"Schluss", 52.5, 59,
         "Also, ähm, wenn ihr auch abends nicht vom Handy wegkommt, probiert das mal aus, ja, tschüss."},
    };
    return LektoratSession::inputs(script);
}

/// The system model, but every answer runs to its end, so that its length can be held against the bound that the
/// runner set.
class AnswersToTheirEnd : public AppleClient {
public:
    // One answer that succeeded: its length in characters and the bound that the runner had asked
    // for, not the 0 that was passed on.
    struct Answer {
        qsizetype length = 0;
        qsizetype bound = 0;
    };

    // Wraps the series that a plain AppleClient would give, so the model and its instructions are
    // kept as in the program. All wrappers write to the client's one list, which outlives them.
    std::unique_ptr<AISeries> series() const override
    {
        return std::make_unique<Series>(AppleClient::series(), m_answers);
    }

    // A copy, so a caller can go through it whatever is appended later.
    QList<Answer> answers() const { return *m_answers; }

private:
    class Series : public AISeries {
    public:
        Series(std::unique_ptr<AISeries> model, std::shared_ptr<QList<Answer>> answers)
            : m_model(std::move(model))
            , m_answers(std::move(answers))
        {}

        // Passes on a copy of the request with the bound set to 0 and notes the answer's length
        // beside the bound of the original. The runner gets the result unchanged; a failed one is
        // returned but not noted, so it has no part in the shares.
        Result<QString> complete(const AIRequest& request, const std::stop_token& stop) override
        {
            AIRequest whole = request;
            whole.longestAnswer = 0;
            Result<QString> answer = m_model->complete(whole, stop);
            if (answer)
                m_answers->append({characterCount(*answer), request.longestAnswer});
            return answer;
        }

    private:
        std::unique_ptr<AISeries> m_model;
        std::shared_ptr<QList<Answer>> m_answers;
    };

    // Shared, so that series() can hand it on and its wrappers can append although the method is
    // const: only the pointer is const there, not the list.
    std::shared_ptr<QList<Answer>> m_answers = std::make_shared<QList<Answer>>();
};

/// A film of a minute and a half, with a narrator's written text: seven sections of about ten and a half seconds, four
/// of them half as long again as their window allows.
QList<LektoratInput> documentary()
{
    // Each window is 10.6 seconds, about 170 characters at 16 a second. "Nebel", "Kabine" and
    // "Bahn" stay well below that and show whether a run pushes fitting texts out; the other four
    // are well above it.
    const Script script{
        {"Nebel", 0, 10.6,
         "Um fünf Uhr morgens liegt der Hamburger Hafen noch im Nebel. Nur die Lichter der Containerbrücken zeigen, "
         "dass hier die Arbeit nie ruht."},
        {"Brücken", 11.5, 22.1,
         "Die Containerbrücken am Burchardkai gehören zu den größten der Welt, und sie heben in einer einzigen "
         "Schicht, die acht Stunden dauert, mehr als tausend Container von den Schiffen herunter und stellen sie, "
         "einen nach dem anderen, sorgfältig auf die wartenden Wagen."},
        {"Kabine", 23, 33.6,
         "Gesteuert wird jede Brücke von einer Kranführerin oder einem Kranführer, die in einer gläsernen Kabine "
         "fünfzig Meter über dem Wasser sitzen."},
        {"Schiff", 34.5, 45.1,
         "Das Schiff, das heute Nacht festgemacht hat, ist fast vierhundert Meter lang und damit so lang wie vier "
         "Fußballfelder hintereinander, und es hat auf seiner Reise aus Shanghai, die sechs Wochen gedauert hat, mehr "
         "als zwanzigtausend Container über die Meere bis nach Hamburg gebracht."},
        {"Zoll", 46, 56.6,
         "Bevor die Container den Hafen verlassen dürfen, schaut der Zoll genau hin, und dafür fährt jeder "
         "Lastwagen, der hier beladen wird, langsam durch eine große Röntgenanlage, die in wenigen Sekunden zeigt, "
         "was im Inneren der Container steckt, ohne dass jemand sie öffnen muss."},
        {"Bahn", 57.5, 68.1,
         "Fast die Hälfte der Container verlässt den Hafen mit der Bahn. Die Züge fahren nach Süddeutschland, nach "
         "Österreich und bis nach Tschechien."},
        {"Abend", 69, 79.6,
         "Am Abend, wenn die Sonne über der Elbe untergeht und das Licht langsam golden wird, ist das große Schiff "
         "schon wieder zur Hälfte beladen, und morgen früh, noch bevor der Nebel sich hebt, wird es mit der Flut "
         "ablegen und seine lange Reise zurück nach Asien beginnen."},
    };
    return LektoratSession::inputs(script);
}

/// What one Lektorat run made of a script, section by section, against the budgets of their windows.
struct Outcome {
    double seconds = 0;
    int failedBatches = 0;
    int overBudget = 0; ///< Sections whose text is longer than their budget.
    int broughtIn = 0;  ///< Of those, the ones whose proposal keeps it.
    int pushedOut = 0;  ///< Sections within their budget whose proposal is not.
    int unchanged = 0;  ///< Proposals that are the text as it was.
    // Such a section can still count as over its budget, but in none of the counts about
    // proposals.
    int withoutProposal = 0;
    QList<std::pair<QString, qsizetype>> lengths; ///< Of each proposal, against the budget of its section.
};

// Gathers the proposals of all batches first and compares them once the run has ended. Going
// through the inputs then gives the lengths in the order of the script, and a section that no
// batch answered is noticed.
Outcome lektorat(const AIClient& client, const QList<LektoratInput>& inputs)
{
    Outcome outcome;
    Suggestions proposals;
    const auto collect = [&](const LektoratRunner::BatchResult& batch) {
        outcome.failedBatches += batch.error ? 1 : 0;
        proposals.insert(batch.suggestions);
    };
    outcome.seconds = millisecondsFor([&] {
                          LektoratRunner::run(client, {inputs, cps, LektoratPrompt::builtInStyle(), ""}, collect, {});
                      })
                      / 1000;
    for (const LektoratInput& section : inputs) {
        const int budget = CharBudget::forWindow(section.start, section.ende, cps);
        const bool fitted = CharBudget::count(section.text) <= budget;
        // Counted before the proposal is looked up, so a section that is too long and gets no
        // proposal lowers the share brought in: with four too long and one of them unanswered, it
        // is at most 0.75.
        outcome.overBudget += fitted ? 0 : 1;
        const auto proposal = proposals.constFind(section.id);
        if (proposal == proposals.constEnd()) {
            ++outcome.withoutProposal;
            continue;
        }
        const qsizetype length = CharBudget::count(proposal->text);
        outcome.lengths.append({"  \"" + section.id + "\", " + QString::number(CharBudget::count(section.text))
                                    + " characters, proposed against a budget of " + QString::number(budget),
                                length});
        const bool fits = length <= budget;
        // With a budget of 170, a text of 240 characters and a proposal of 165 count as brought
        // in; a text of 140 and a proposal of 180 count as pushed out. A proposal exactly as long
        // as the budget fits.
        outcome.broughtIn += !fitted && fits ? 1 : 0;
        outcome.pushedOut += fitted && !fits ? 1 : 0;
        // simplified() trims and turns each run of white space into one space, so a proposal that
        // differs only in line breaks or spacing counts as unchanged.
        outcome.unchanged += proposal->text.simplified() == section.text.simplified() ? 1 : 0;
    }
    return outcome;
}

void reportOf(const QString& run, const Outcome& outcome)
{
    report(run, outcome.seconds, "s");
    for (const auto& [what, length] : outcome.lengths)
        report(what, double(length), "ch");
    report("  sections over their budget", outcome.overBudget, "");
    // Without a section over its budget there is no share to give, and the division would be by
    // zero.
    if (outcome.overBudget > 0) {
        report("  of them, proposals within it", outcome.broughtIn, "");
        report("  the share of those over their budget that came back within it",
               double(outcome.broughtIn) / outcome.overBudget, "x");
    }
    report("  sections within their budget whose proposal is over it", outcome.pushedOut, "");
    report("  proposals that are the text as it was", outcome.unchanged, "");
    report("  sections without a proposal", outcome.withoutProposal, "");
    report("  batches that failed", outcome.failedBatches, "");
}

/// Two Lektorat runs over the documentary, as the program makes them: what matters is how many of the sections that
/// are too long come back within their windows.
void realShortening()
{
    // The counts of both runs are added up before the division, so four of four in one run and two
    // of four in the other give 6 / 8, or 0.75.
    const QList<LektoratInput> inputs = documentary();
    constexpr int runs = 2;
    int overBudget = 0;
    int broughtIn = 0;
    double seconds = 0;
    for (int run = 0; run < runs; ++run) {
        const Outcome outcome = lektorat(AppleClient(), inputs);
        reportOf("the documentary's seven sections, run " + QString::number(run + 1), outcome);
        overBudget += outcome.overBudget;
        broughtIn += outcome.broughtIn;
        seconds += outcome.seconds;
    }
    report("the documentary's seven sections, on average", seconds / runs, "s");
    report("the share of sections over their budget that came back within it, in both runs",
           double(broughtIn) / overBudget, "x");
}

/// Three Lektorat runs over the explainer, as the program makes them.
void realAnswers()
{
    const QList<LektoratInput> inputs = explainer();
    // Asks for a bound of at least 1682 characters, twice this length. The check depends only on
    // the prompt code, not on what the model answers.
    constexpr qsizetype longestSeen = 841; // Of granite 3.3 2B, the longest answer seen with the bound before.
    reportAtLeast("the bound of the batch \"Lösung, Speicher\"", LektoratPrompt::longestAnswer(inputs.mid(4, 2), cps),
                  2 * longestSeen, "ch");
    constexpr int runs = 3;
    int failed = 0;
    qsizetype longest = 0;
    double largestShare = 0;
    int overBound = 0;
    for (int run = 0; run < runs; ++run) {
        // A new client for each run, so its list holds the answers of this run alone.
        const AnswersToTheirEnd client;
        const Outcome outcome = lektorat(client, inputs);
        reportOf("the explainer's eight sections, run " + QString::number(run + 1), outcome);
        failed += outcome.failedBatches;
        double largestOfRun = 0;
        for (const AnswersToTheirEnd::Answer& answer : client.answers()) {
            longest = std::max(longest, answer.length);
            // An answer of 600 characters against a bound of 1500 takes a share of 0.4. The limit
            // of 0.5 at the end therefore asks that each bound be at least twice the length of its
            // answer.
            largestOfRun = std::max(largestOfRun, double(answer.length) / double(answer.bound));
            overBound += answer.length > answer.bound ? 1 : 0;
            report("  an answer, against its bound of " + QString::number(answer.bound), double(answer.length), "ch");
        }
        report("the longest share of its bound that an answer of this run took", largestOfRun, "x");
        largestShare = std::max(largestShare, largestOfRun);
    }
    report("batches that failed in three runs, for instance on a quote that the model left out", failed, "");
    report("the longest answer of three runs", double(longest), "ch");
    reportAtMost("answers longer than their bound", overBound, 0, "");
    reportAtMost("the longest share of its bound that an answer took", largestShare, 0.5, "x");
}

/// A model that writes on, asked for a story with the bound of a batch of two sections.
void realStory()
{
    // The same two sections whose bound realAnswers() checks. Only their bound is used here; the
    // model is asked for the story, not about them.
    const QList<LektoratInput> batch = explainer().mid(4, 2);
    const SystemModel::Question story{.instructions = "Du bist ein Erzähler, der nie zum Ende kommt.",
                                      .text =
                                          "Erzähle eine sehr lange Geschichte über einen Hafen, mit vielen Kapiteln."};
    // Asks the same question anew in a series of its own, with just the bound changed. The token
    // count is reported in here, so it is printed before the line with the time.
    const auto secondsOf = [&](qsizetype longestAnswer) {
        SystemModel::Series series;
        SystemModel::Question bounded = story;
        bounded.longestAnswer = longestAnswer;
        const double seconds = millisecondsFor([&] { std::ignore = series.respond(bounded, {}); }) / 1000;
        report("  tokens of its answer", series.lastWork().written, "");
        return seconds;
    };
    const double bounded = secondsOf(LektoratPrompt::longestAnswer(batch, cps));
    reportAtMost("a story stopped at the bound of a batch of two sections", bounded, 60, "s");
    // 0 sets no bound of the caller's, so the story runs until the model stops or the engine's own
    // bound is reached.
    const double atTheCap = secondsOf(0);
    report("the same story at the engine's own bound", atTheCap, "s");
}

/// With real weights: `VELISTO_SYSTEM_MODEL` names a GGUF file, which is the user's system model meanwhile.
void realModel()
{
    const QString file = qEnvironmentVariable("VELISTO_SYSTEM_MODEL");
    if (file.isEmpty()) {
        std::puts("  (figures of real weights only with VELISTO_SYSTEM_MODEL naming a GGUF file)");
        return;
    }
    const QString installed = Inference::userModelPath(SystemModel::fileName);
    // The absolute path is needed because a relative target would be looked up from the link's
    // folder. link() fails if something already lies at that place, so a model that the user has
    // installed is neither replaced nor, thanks to the return, removed at the end.
    if (!QDir().mkpath(folderOf(installed)) || !QFile::link(QFileInfo(file).absoluteFilePath(), installed)) {
        report("a system model that could not be installed, so no figures of real weights", 1, "");
        return;
    }
    report("threads of the engine, as many as the machine has free", Inference::threadCount(), "");
    realShortening();
    // Asked again before each part, since the number of free cores can change meanwhile and the
    // times depend on it.
    report("threads of the engine, as many as the machine has free", Inference::threadCount(), "");
    realAnswers();
    report("threads of the engine, as many as the machine has free", Inference::threadCount(), "");
    realStory();
    // Removes the link, not the file it points to. Left in place, it would stay the user's system
    // model and make the next run fail at installing its own.
    QFile::remove(installed);
}

// The thread count comes first because the times that follow depend on it.
const Benchmark systemModel("systemmodel", [] {
    report("threads of the engine, as many as the machine has free", Inference::threadCount(), "");
    loopingModel();
    keptInstructions();
});

const Benchmark realSystemModel("realsystemmodel", realModel);

} // namespace
} // namespace velisto::bench
