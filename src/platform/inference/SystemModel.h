#pragma once

#include "base/Result.h"

#include <optional>
#include <stop_token>

/// The language model that runs inside this process: llama.cpp with the GGUF file "system.gguf" from the model folders.
namespace velisto::SystemModel {

constexpr const char* fileName = "system.gguf";

/// Why it cannot be used, as a clause without a full stop. Quick; it does not open the file.
std::optional<QString> obstacle();

/// Loads the model, has it answer one question in its own chat format, and frees it again. Blocks, and belongs in a
/// `Job`.
Result<QString> respond(const QString& instructions, const QString& question, const std::stop_token& stop);

} // namespace velisto::SystemModel
