#include "platform/inference/SystemModel.h"

#include "base/Paths.h"
#include "platform/inference/Inference.h"

#include <QFile>

#include <llama.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace velisto::SystemModel {

namespace {

// In tokens. The context takes memory in proportion, so it is made only a little larger than the question needs.
constexpr int largestContext = 16384;
constexpr int mostAnswerTokens = 2048;
constexpr int shortestAnswer = 128;
constexpr size_t tokensPerStep = 256;
constexpr int contextStep = 512;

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

std::atomic<int> loaded;

bool isFirstByteOfCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
}

} // namespace

struct Series::Engine {
    Model model;
    Context context{nullptr, llama_free};
    Tokens held; ///< Whose state the context holds, from its beginning.

    explicit Engine(Model loadedModel)
        : model(std::move(loadedModel))
    {
        ++loaded;
    }

    ~Engine() { --loaded; }
    Q_DISABLE_COPY_MOVE(Engine)

    const llama_vocab* vocabulary() const { return llama_model_get_vocab(model.get()); }

    /// A context with room for `size` tokens. One that is large enough is kept, with what it holds.
    bool makeRoom(int size, std::stop_token& stop)
    {
        if (context && static_cast<int>(llama_n_ctx(context.get())) >= size)
            return true;
        held.clear();
        context = makeContext(model.get(), size, stop);
        return context != nullptr;
    }

    /// What the context holds beyond the part that `prompt` begins with is taken out; that part is not read again.
    /// The last token of the prompt is always read, since the answer follows from what its reading gives.
    Tokens unreadOf(const Tokens& prompt)
    {
        const auto same = std::ranges::mismatch(held, prompt).in1 - held.begin();
        const auto kept = std::min<ptrdiff_t>(same, static_cast<ptrdiff_t>(prompt.size()) - 1);
        if (kept < static_cast<ptrdiff_t>(held.size())) {
            if (llama_memory_seq_rm(llama_get_memory(context.get()), -1, static_cast<llama_pos>(kept), -1))
                held.resize(static_cast<size_t>(kept));
            else
                forget(); // A model that keeps a running state rather than one per token cannot take back a part.
        }
        return {prompt.begin() + static_cast<ptrdiff_t>(held.size()), prompt.end()};
    }

    /// False after a failure or a stop.
    bool feed(std::span<const llama_token> tokens)
    {
        while (!tokens.empty()) {
            const size_t count = std::min(tokens.size(), tokensPerStep);
            Tokens step(tokens.begin(), tokens.begin() + static_cast<ptrdiff_t>(count));
            if (llama_decode(context.get(), llama_batch_get_one(step.data(), static_cast<int>(count))) != 0) {
                forget();
                return false;
            }
            held.insert(held.end(), step.begin(), step.end());
            tokens = tokens.subspan(count);
        }
        return true;
    }

    void forget()
    {
        llama_memory_clear(llama_get_memory(context.get()), true);
        held.clear();
    }

    Result<QString> continueFrom(const QByteArray& prompt, qsizetype longestAnswer, Work& work, std::stop_token& stop)
    {
        const Tokens tokens = tokenize(vocabulary(), prompt);
        const auto promptLength = static_cast<int>(tokens.size());
        const int limit = std::min(llama_model_n_ctx_train(model.get()), largestContext);
        if (limit - promptLength < shortestAnswer)
            return fail("Der Text ist zu lang für den Kontext des Systemmodells.");
        // A token gives a character or more, so a bound in characters is one in tokens too.
        const int room = static_cast<int>(std::min<qsizetype>(std::min(limit - promptLength, mostAnswerTokens),
                                                              longestAnswer > 0 ? longestAnswer : mostAnswerTokens));
        // Rounded up, so that the next question of a series, a little longer, still finds room.
        const int size = std::min((promptLength + room + contextStep - 1) / contextStep * contextStep, limit);
        if (promptLength == 0 || !makeRoom(size, stop))
            return fail(engineFailure());
        llama_set_abort_callback(context.get(), isStopped, &stop);
        Tokens unread = unreadOf(tokens);
        work = {.read = static_cast<int>(unread.size()), .reused = promptLength - static_cast<int>(unread.size())};

        const Sampler sampler = makeSampler();
        QByteArray answer;
        qsizetype characters = 0;
        while (true) {
            if (!feed(unread))
                return fail(engineFailure());
            const llama_token token = llama_sampler_sample(sampler.get(), context.get(), -1);
            if (llama_vocab_is_eog(vocabulary(), token))
                return QString::fromUtf8(answer);
            const QByteArray piece = pieceOf(vocabulary(), token);
            answer += piece;
            characters += std::ranges::count_if(piece, isFirstByteOfCharacter);
            if (++work.written >= room || (longestAnswer > 0 && characters > longestAnswer))
                break;
            unread = {token};
        }
        return fail("Die Antwort des Systemmodells ist zu lang geworden.");
    }
};

Series::Series() = default;

Series::~Series() = default;

Result<QString> Series::respond(const Question& question, const std::stop_token& stop)
{
    if (obstacle())
        return fail(engineFailure());
    m_work = {};
    Result<QString> answer = [&]() -> Result<QString> {
        try {
            std::stop_token asked = stop;
            if (!m_engine) {
                Model model = load(asked);
                if (!model)
                    return fail("Das Systemmodell ließ sich nicht laden: „" + QString(fileName)
                                + "“ ist kein lesbares GGUF-Modell.");
                m_engine = std::make_unique<Engine>(std::move(model));
            }
            return chatPrompt(m_engine->model.get(), question.instructions.toUtf8(), question.text.toUtf8())
                .and_then([&](const QByteArray& prompt) {
                    Result<QString> answer = m_engine->continueFrom(prompt, question.longestAnswer, m_work, asked);
                    if (m_engine->context)
                        llama_set_abort_callback(m_engine->context.get(), nullptr, nullptr);
                    return answer;
                });
        } catch (const std::exception&) {
            // The engine throws through its C interface, for instance on a vocabulary that cannot spell the text.
            m_engine.reset();
            return fail(engineFailure());
        }
    }();
    return stop.stop_requested() ? fail(Error::cancelled()) : answer;
}

int loadedCount()
{
    return loaded;
}

Result<QString> respond(const Question& question, const std::stop_token& stop)
{
    return Series().respond(question, stop);
}

std::optional<QString> obstacle()
{
    if (!Inference::cpuIsSupported())
        return "der Prozessor beherrscht AVX2 nicht";
    if (Inference::findModel(fileName).isEmpty())
        return "die Datei „" + QString(fileName) + "“ fehlt in " + folderOf(Inference::userModelPath(fileName));
    return std::nullopt;
}

} // namespace velisto::SystemModel
