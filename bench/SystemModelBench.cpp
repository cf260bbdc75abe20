#include "bench/Bench.h"

#include "ai/AppleClient.h"
#include "ai/LektoratPrompt.h"
#include "ai/LektoratRunner.h"
#include "ai/LektoratSession.h"
#include "platform/inference/Inference.h"
#include "platform/inference/SystemModel.h"
#include "support/ToyLanguageModel.h"

namespace velisto::bench {
namespace {

constexpr double cps = 16;
constexpr int charactersPerToken = 3; // About what real models make of German.

/// The system model as it was asked before: each request on its own, with the model loaded anew.
class OneRequestAtATime : public AppleClient {
public:
    std::unique_ptr<AISeries> series() const override { return AIClient::series(); }
};

/// The words of what the Lektorat asks about `batch`.
QString wordsOf(const QList<LektoratInput>& all, const QList<LektoratInput>& batch)
{
    return AppleClient::instructions(
               {.system = LektoratPrompt::system(LektoratPrompt::builtInStyle()), .schema = LektoratPrompt::schema()})
           + LektoratPrompt::user(all, batch, cps, {});
}

/// Sections "s1", "s2" … of a few seconds each, with texts of a few sentences.
QList<LektoratInput> sections(int count)
{
    Script script;
    for (int i = 0; i < count; ++i) {
        const QString text = QString("Die Kräne heben, was die Nacht gebracht hat. ").repeated(1 + i % 2).trimmed();
        script.append({"s" + QString::number(i + 1), i * 6.0, i * 6.0 + 5.5, text, {}});
    }
    return LektoratSession::inputs(script);
}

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
    const QString loop = "\"abschnitte\": [{\"szene\": \"s1\", \"text\": \"" + batch[0].text + "\"}, ";
    const ToyLanguageModel model({.answer = loop,
                                  .repeatsForever = true,
                                  .charactersPerToken = charactersPerToken,
                                  .wordsOf = wordsOf(all, batch),
                                  .shape = ToyLanguageModel::billionWeights});
    const AIRequest request{.system = LektoratPrompt::system(LektoratPrompt::builtInStyle()),
                            .user = LektoratPrompt::user(all, batch, cps, {}),
                            .schema = LektoratPrompt::schema()};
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
    const double boundedSeconds = (boundedBefore + secondsOf(longest).first) / 2;
    reportOf("a batch of two sections on a model that never ends, as before", unboundedSeconds, unbounded);
    reportOf("the same batch, stopped at the longest answer it can need", boundedSeconds, bounded);
    reportAtMost("the stopped batch against the one before", boundedSeconds / unboundedSeconds, 0.31, "x");
}

/// A run of four batches.
void keptInstructions()
{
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
    const double kept = (secondsOfRun(AppleClient(), inputs) + secondsOfRun(AppleClient(), inputs)) / 2;
    separate = (separate + secondsOfRun(OneRequestAtATime(), inputs)) / 2;
    report("four batches, each one asked on its own as before", separate, "s");
    report("one run of the four, keeping the model and its instructions", kept, "s");
    reportAtMost("the run that keeps them against the batches on their own", kept / separate, 0.8, "x");
}

const Benchmark systemModel("systemmodel", [] {
    report("threads of the engine, as many as the machine has free", Inference::threadCount(), "");
    loopingModel();
    keptInstructions();
});

} // namespace
} // namespace velisto::bench
