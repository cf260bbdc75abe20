#pragma once

#include "base/Result.h"

#include <QtGlobal>

#include <memory>
#include <optional>
#include <stop_token>

/// The language model that runs inside this process: llama.cpp with the GGUF file "system.gguf" from the model folders.
namespace velisto::SystemModel {

constexpr const char* fileName = "system.gguf";

/// Why it cannot be used, as a clause without a full stop. Quick; it does not open the file.
std::optional<QString> obstacle();

struct Question {
    QString instructions;
    QString text;
    /// In characters, the most that an answer can need. A model that writes more is stopped, as at the engine's own
    /// bound, which holds when this is 0.
    qsizetype longestAnswer = 0;
};

/// What the last answer took, in tokens.
struct Work {
    int read = 0;    ///< Of the prompt, read for this question.
    int reused = 0;  ///< Of the prompt, as read for the question before.
    int written = 0; ///< Of the answer.
};

/// The model, loaded at the first question and kept for those that follow. Of what it has read it keeps the part that
/// the next prompt begins with as well, such as the instructions, so that it reads only the rest. Every answer still
/// comes from its own instructions and question alone; nothing of an earlier question or answer stays in view. All of
/// it is freed with the object. Questions block, belong in a `Job`, and come from one thread at a time.
class Series {
public:
    Series();
    ~Series();
    Q_DISABLE_COPY_MOVE(Series)

    /// Answers in the model's own chat format.
    Result<QString> respond(const Question& question, const std::stop_token& stop);

    Work lastWork() const { return m_work; }

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
    Work m_work;
};

/// How many copies of the model are loaded at this moment, in all series together.
int loadedCount();

/// Loads the model, has it answer one question, and frees it again. Blocks, and belongs in a `Job`.
Result<QString> respond(const Question& question, const std::stop_token& stop);

} // namespace velisto::SystemModel
