#include "platform/inference/SystemModel.h"

#include "base/Paths.h"
#include "platform/inference/Inference.h"

#include <QFile>

#include <llama.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace velisto::SystemModel {

namespace {

// In tokens. The context takes memory in proportion, so it is made only as large as the question needs.
constexpr int largestContext = 16384;
constexpr int longestAnswer = 2048;
constexpr int shortestAnswer = 128;
constexpr size_t tokensPerStep = 256;

constexpr int likeliestTokens = 40;
constexpr float temperature = 0.3F;

using Model = std::unique_ptr<llama_model, decltype(&llama_model_free)>;
using Context = std::unique_ptr<llama_context, decltype(&llama_free)>;
using Sampler = std::unique_ptr<llama_sampler, decltype(&llama_sampler_free)>;
using Tokens = std::vector<llama_token>;

Error engineFailure()
{
    return {"Das Systemmodell konnte nicht antworten."};
}

bool isStopped(void* token)
{
    return static_cast<const std::stop_token*>(token)->stop_requested();
}

Model load(std::stop_token& stop)
{
    static std::once_flag started;
    std::call_once(started, [] {
        llama_log_set([](ggml_log_level, const char*, void*) {}, nullptr);
        llama_backend_init();
    });
    llama_model_params parameters = llama_model_default_params();
    parameters.progress_callback = [](float, void* token) { return !isStopped(token); };
    parameters.progress_callback_user_data = &stop;
    const QByteArray path = QFile::encodeName(Inference::findModel(fileName));
    return {llama_model_load_from_file(path.constData(), parameters), llama_model_free};
}

Result<QByteArray> chatPrompt(const llama_model* model, const QByteArray& instructions, const QByteArray& question)
{
    const char* format = llama_model_chat_template(model, nullptr);
    const std::array<llama_chat_message, 2> chat{
        {{"system", instructions.constData()}, {"user", question.constData()}}};
    const auto render = [&](char* buffer, int size) {
        return llama_chat_apply_template(format, chat.data(), chat.size(), true, buffer, size);
    };
    const int length = format ? render(nullptr, 0) : 0;
    if (length <= 0)
        return fail("Das Systemmodell hat kein Chat-Format, das Velisto kennt.");
    QByteArray prompt(length, '\0');
    render(prompt.data(), length);
    return prompt;
}

Tokens tokenize(const llama_vocab* vocabulary, const QByteArray& text)
{
    const auto into = [&](Tokens& tokens) {
        return llama_tokenize(vocabulary, text.constData(), static_cast<int>(text.size()), tokens.data(),
                              static_cast<int>(tokens.size()), true, true);
    };
    Tokens tokens;
    tokens.resize(static_cast<size_t>(-into(tokens))); // Without room, it answers how much it needs.
    into(tokens);
    return tokens;
}

/// Bytes rather than text, because one character can be spread over several tokens.
QByteArray pieceOf(const llama_vocab* vocabulary, llama_token token)
{
    const int length = -llama_token_to_piece(vocabulary, token, nullptr, 0, 0, false);
    QByteArray piece(length, '\0');
    llama_token_to_piece(vocabulary, token, piece.data(), length, 0, false);
    return piece;
}

/// Threads wait for each other after every step, which costs more than it gains unless each has enough to do.
int threadsFor(const llama_model* model)
{
    constexpr uint64_t weightsPerThread = 20'000'000;
    const uint64_t useful = llama_model_n_params(model) / weightsPerThread;
    return static_cast<int>(std::clamp<uint64_t>(useful, 1, Inference::threadCount()));
}

Context makeContext(llama_model* model, int size, std::stop_token& stop)
{
    llama_context_params parameters = llama_context_default_params();
    parameters.n_ctx = static_cast<uint32_t>(size);
    parameters.n_batch = tokensPerStep;
    parameters.n_threads = threadsFor(model);
    parameters.n_threads_batch = parameters.n_threads;
    parameters.abort_callback = isStopped;
    parameters.abort_callback_data = &stop;
    return {llama_init_from_model(model, parameters), llama_free};
}

Sampler makeSampler()
{
    Sampler chain(llama_sampler_chain_init(llama_sampler_chain_default_params()), llama_sampler_free);
    llama_sampler_chain_add(chain.get(), llama_sampler_init_top_k(likeliestTokens));
    llama_sampler_chain_add(chain.get(), llama_sampler_init_temp(temperature));
    llama_sampler_chain_add(chain.get(), llama_sampler_init_dist(LLAMA_DEFAULT_SEED));
    return chain;
}

/// False after a failure or a stop.
bool feed(llama_context* context, std::span<llama_token> tokens)
{
    while (!tokens.empty()) {
        const size_t count = std::min(tokens.size(), tokensPerStep);
        if (llama_decode(context, llama_batch_get_one(tokens.data(), static_cast<int>(count))) != 0)
            return false;
        tokens = tokens.subspan(count);
    }
    return true;
}

Result<QString> continueFrom(llama_model* model, const QByteArray& prompt, std::stop_token& stop)
{
    const llama_vocab* vocabulary = llama_model_get_vocab(model);
    Tokens unread = tokenize(vocabulary, prompt);
    const auto promptLength = static_cast<int>(unread.size());
    const int room = std::min(std::min(llama_model_n_ctx_train(model), largestContext) - promptLength, longestAnswer);
    if (room < shortestAnswer)
        return fail("Der Text ist zu lang für den Kontext des Systemmodells.");

    const Context context = makeContext(model, promptLength + room, stop);
    if (!context)
        return fail(engineFailure());
    const Sampler sampler = makeSampler();
    QByteArray answer;
    for (int i = 0; i < room; ++i) {
        if (!feed(context.get(), unread))
            return fail(engineFailure());
        const llama_token token = llama_sampler_sample(sampler.get(), context.get(), -1);
        if (llama_vocab_is_eog(vocabulary, token))
            return QString::fromUtf8(answer);
        answer += pieceOf(vocabulary, token);
        unread = {token};
    }
    return fail("Die Antwort des Systemmodells ist zu lang geworden.");
}

Result<QString> loadAndAnswer(const QString& instructions, const QString& question, std::stop_token stop)
try {
    const Model model = load(stop);
    if (!model)
        return fail("Das Systemmodell ließ sich nicht laden: „" + QString(fileName)
                    + "“ ist kein lesbares GGUF-Modell.");
    return chatPrompt(model.get(), instructions.toUtf8(), question.toUtf8()).and_then([&](const QByteArray& prompt) {
        return continueFrom(model.get(), prompt, stop);
    });
} catch (const std::exception&) {
    // The engine throws through its C interface, for instance on a vocabulary that cannot spell the text.
    return fail(engineFailure());
}

} // namespace

std::optional<QString> obstacle()
{
    if (!Inference::cpuIsSupported())
        return "der Prozessor beherrscht AVX2 nicht";
    if (Inference::findModel(fileName).isEmpty())
        return "die Datei „" + QString(fileName) + "“ fehlt in " + folderOf(Inference::userModelPath(fileName));
    return std::nullopt;
}

Result<QString> respond(const QString& instructions, const QString& question, const std::stop_token& stop)
{
    if (obstacle())
        return fail(engineFailure());
    Result<QString> answer = loadAndAnswer(instructions, question, stop);
    return stop.stop_requested() ? fail(Error::cancelled()) : answer;
}

} // namespace velisto::SystemModel
