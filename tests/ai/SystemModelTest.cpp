/*
 * Runs the system model's path with a toy language model in place of a real one, first through
 * SystemModel::Series alone and then through LektoratRunner with AppleClient. A question carries
 * the shared instructions, the prompt of its batch and a bound on the answer, and the series
 * reports how many tokens it read, reused and wrote. The tests watch that bound, the reuse between
 * questions, and how long the model stays loaded.
 */
#include "platform/inference/SystemModel.h"
#include "ai/AppleClient.h"
#include "ai/CharBudget.h"
#include "ai/LektoratPrompt.h"
#include "ai/LektoratRunner.h"
#include "ai/LektoratSession.h"
#include "support/Support.h"
#include "support/ToyLanguageModel.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace velisto {
namespace {

using testing::ElementsAre;

constexpr double cps = 16;
constexpr int enginesOwnBound = 2048;
const QString tooLong = "Die Antwort des Systemmodells ist zu lang geworden.";

/// Sections "s1", "s2" … of `seconds` each.
QList<LektoratInput> sections(int count, double seconds = 9)
{
    Script script;
    for (int i = 0; i < count; ++i) {
        // Texts of one, two and three sentences take turns, so that the prompts differ in length.
        const QString text = QString("Die Kräne heben, was die Nacht gebracht hat. ").repeated(1 + i % 3).trimmed();
        // Sections start every 10 s whatever their length, so those of 20 s overlap; for the
        // budgets only the length of each counts.
        script.append({"s" + QString::number(i + 1), i * 10.0, i * 10.0 + seconds, text, {}});
    }
    return LektoratSession::inputs(script);
}

/// As the Lektorat asks the system model about `batch`.
SystemModel::Question questionAbout(const QList<LektoratInput>& all, const QList<LektoratInput>& batch)
{
    const AIRequest request{.system = LektoratPrompt::system(LektoratPrompt::builtInStyle()),
                            .user = LektoratPrompt::user(all, batch, cps, {}),
                            .schema = LektoratPrompt::schema()};
    // The bound is worked out from the batch alone, not from all the sections in the prompt.
    return {AppleClient::instructions(request), request.user, LektoratPrompt::longestAnswer(batch, cps)};
}

bool modelIsLoaded()
{
    return SystemModel::loadedCount() > 0;
}

TEST(SystemModel, StopsAModelThatNeverEndsAtTheLongestAnswerThatTheBatchCanNeed)
{
    // This model never stops by itself, so each answer ends at a bound.
    const ToyLanguageModel model({.answer = "Und so weiter. ", .repeatsForever = true, .charactersPerToken = 3});
    const QList<LektoratInput> all = sections(8);

    QList<int> written;
    for (const qsizetype size : {1, 2, 4}) {
        SystemModel::Series series;
        EXPECT_EQ(errorOf(series.respond(questionAbout(all, all.first(size)), {})), tooLong);
        // The work can still be read after a failed answer, and tells where the model was stopped.
        written.append(series.lastWork().written);
    }
    EXPECT_TRUE(written[0] < written[1] && written[1] < written[2]) << written[0] << " " << written[1];
    // 2048 / 3 is 682 tokens.
    EXPECT_LT(written[1], enginesOwnBound / 3) << "for the two sections of one request to the system model";

    SystemModel::Question unbounded = questionAbout(all, all.first(2));
    // Zero sets no bound of the question's own, so the engine's is the one that ends the answer.
    unbounded.longestAnswer = 0;
    SystemModel::Series series;
    EXPECT_EQ(errorOf(series.respond(unbounded, {})), tooLong);
    EXPECT_EQ(series.lastWork().written, enginesOwnBound);
}

TEST(SystemModel, ASeriesReadsTheSharedInstructionsOnceAndAnswersAsSingleQuestionsDo)
{
    const QList<LektoratInput> all = sections(8);
    QList<SystemModel::Question> questions;
    for (const QList<LektoratInput>& batch : LektoratPrompt::batches(all, 2))
        questions.append(questionAbout(all, batch));
    // The last question stands twice now, and the check on a repeated question below relies on it.
    questions.append(questions.last()); // As a retry asks.

    const ToyLanguageModel model({.answer = R"([{"text":"Neu."}])"});
    QStringList alone;
    QList<int> promptLengths;
    for (const SystemModel::Question& question : questions) {
        // A new series for each question has nothing to reuse, so its reading gives the full
        // length of the prompt and its answer the one to compare with.
        SystemModel::Series single;
        alone.append(single.respond(question, {}).value_or("?"));
        promptLengths.append(single.lastWork().read);
        EXPECT_EQ(single.lastWork().reused, 0);
    }

    const auto askInSeries = [&](const char* context) {
        SystemModel::Series series;
        for (qsizetype i = 0; i < questions.size(); ++i) {
            EXPECT_EQ(series.respond(questions[i], {}).value_or("?"), alone[i]) << context << i;
            const SystemModel::Work work = series.lastWork();
            // Each token of the prompt is either read or reused, whatever the series kept from
            // before.
            EXPECT_EQ(work.read + work.reused, promptLengths[i]) << context << i;
            if (i > 0) {
                // From the second question on, at least the shared instructions must come from
                // what is already in the context.
                EXPECT_GT(work.reused, questions[i].instructions.toUtf8().size()) << context << i;
            }
        }
        // Asked again, the same prompt is reused but for a single token.
        EXPECT_EQ(series.lastWork().read, 1) << "for a question asked again";
    };
    askInSeries("in a wide context, question ");

    // Room for one question and its answer, and for no more: nothing of the questions before may remain.
    const int longest = *std::ranges::max_element(promptLengths);
    // 200 tokens leave room for the short answer to the longest prompt. Were the tail of an
    // earlier question kept, the context would overflow.
    const ToyLanguageModel narrow({.answer = R"([{"text":"Neu."}])", .contextLength = quint32(longest + 200)});
    askInSeries("in a narrow context, question ");
}

TEST(LektoratOnTheSystemModel, TheModelStaysLoadedForTheRunAndGoesAtItsEndOrStop)
{
    const ToyLanguageModel model({.answer = R"([{"text":"Neu."},{"text":"Auch neu."}])"});
    // Six sections make three batches of two, and so three notes.
    const LektoratRunner::Order order{sections(6), cps, "", ""};

    QList<bool> loaded;
    const auto note = [&](const LektoratRunner::BatchResult& batch) {
        EXPECT_FALSE(batch.error) << batch.error.value_or("");
        // The callback runs in the middle of the run, so this shows whether the model outlasts a
        // single batch.
        loaded.append(modelIsLoaded());
    };
    LektoratRunner::run(AppleClient(), order, note, {});
    EXPECT_THAT(loaded, ElementsAre(true, true, true));
    EXPECT_FALSE(modelIsLoaded());

    loaded.clear();
    std::stop_source stop;
    const auto noteAndStop = [&](const LektoratRunner::BatchResult& batch) {
        note(batch);
        // Stopping from within the callback lets the first batch be reported and keeps the second
        // from being so.
        stop.request_stop();
    };
    LektoratRunner::run(AppleClient(), order, noteAndStop, stop.get_token());
    EXPECT_THAT(loaded, ElementsAre(true));
    EXPECT_FALSE(modelIsLoaded());
}

TEST(LektoratOnTheSystemModel, AnAnswerWhoseReasonsQuoteTheTaskAtLengthIsNotCut)
{
    // Short windows give short budgets, and so a small bound.
    const QList<LektoratInput> batch = sections(2, 4);
    const QString task = "Gesprochenes Deutsch glätten: Füllwörter, Versprecher und Wiederholungen streichen, "
                         "Satzbau verbessern. Ton und Ich-Perspektive des Sprechers behalten. ";
    QJsonArray entries;
    for (const LektoratInput& section : batch) {
        // 4 s × 16 gives 64 characters for each section.
        const int budget = CharBudget::forWindow(section.start, section.ende, cps);
        // first() needs at least as many characters as it takes, hence the generous repeating here
        // and in the next line.
        entries.append(QJsonObject{{"szene", section.id},
                                   {"text", QString("Die Kräne heben an. ").repeated(budget).first(budget)},
                                   {"begruendung", task.repeated(3).first(400)}});
    }
    // Indenting adds blanks and line breaks, which use up the bound as well.
    const QByteArray answer = QJsonDocument(QJsonObject{{"abschnitte", entries}}).toJson(QJsonDocument::Indented);
    const ToyLanguageModel model(
        {.answer = QString::fromUtf8(answer), .charactersPerToken = 3, .shape = {.width = 1024}});

    QStringList outcomes;
    LektoratRunner::run(AppleClient(), {batch, cps, "", ""},
                        [&](const LektoratRunner::BatchResult& result) {
                            outcomes.append(result.error.value_or(QString::number(result.suggestions.size())));
                        },
                        {});
    EXPECT_THAT(outcomes, ElementsAre("2")) << answer.size() << " bytes";
}

TEST(LektoratOnTheSystemModel, TheLongestAnswerGrowsWithTheSectionsOfTheBatch)
{
    // 60 times 30 characters make a reason of 1800.
    const QString reasoning = QString("Gekürzt, weil es zu lang war. ").repeated(60);
    const ToyLanguageModel model(
        {.answer = R"([{"text":"Neu."},{"text":"Auch neu.","begruendung":")" + reasoning + R"("}])"});

    QStringList outcomes;
    const auto note = [&](const LektoratRunner::BatchResult& batch) {
        outcomes.append(batch.error.value_or(QString::number(batch.suggestions.size())));
    };
    // Both runs have two sections and the same answer. At 1 s the budgets are 16 characters each
    // and the reason breaks the bound; at 20 s they are 320 each and it fits.
    for (const double seconds : {1.0, 20.0})
        LektoratRunner::run(AppleClient(), {sections(2, seconds), cps, "", ""}, note, {});
    EXPECT_THAT(outcomes, ElementsAre(tooLong, "2"));
}

} // namespace
} // namespace velisto
