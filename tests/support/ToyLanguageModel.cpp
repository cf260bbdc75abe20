#include "support/ToyLanguageModel.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "platform/inference/Inference.h"
#include "platform/inference/SystemModel.h"

#include <QFile>

#include <vector>

// The model's one layer has no weights, so the next token depends only on the last. The whole answer is a single
// token: it follows every other token, and the end follows it.
namespace velisto {

namespace {

constexpr size_t width = 32;
constexpr size_t endToken = 2;
constexpr size_t answerToken = 3;

/// Builds a GGUF file of version 3.
class Gguf {
public:
    void addNumber(const QByteArray& key, quint32 value) { addValue(key, Type::uint32, raw(value)); }
    void addFraction(const QByteArray& key, float value) { addValue(key, Type::float32, raw(value)); }
    void addText(const QByteArray& key, const QByteArray& value) { addValue(key, Type::string, text(value)); }

    void addTexts(const QByteArray& key, const QList<QByteArray>& values)
    {
        QByteArray bytes = raw(Type::string) + raw<qint64>(values.size());
        for (const QByteArray& value : values)
            bytes += text(value);
        addValue(key, Type::array, bytes);
    }

    void addNumbers(const QByteArray& key, const std::vector<qint32>& values)
    {
        addValue(key, Type::array, raw(Type::int32) + raw<quint64>(values.size()) + rawAll(values));
    }

    /// A matrix of floats with rows of the model's width.
    void addTensor(const QByteArray& name, const std::vector<float>& values)
    {
        constexpr quint32 dimensions = 2;
        constexpr quint32 plainFloats = 0;
        m_tensors.append(text(name + ".weight") + raw(dimensions) + raw<quint64>(width)
                         + raw<quint64>(values.size() / width) + raw(plainFloats) + raw<qint64>(m_data.size()));
        m_data += rawAll(values);
    }

    QByteArray bytes() const
    {
        constexpr quint32 version = 3;
        constexpr qsizetype alignment = 32;
        const QByteArray head = "GGUF" + raw(version) + raw<qint64>(m_tensors.size()) + raw<qint64>(m_values.size())
                                + m_values.join() + m_tensors.join();
        return head + QByteArray((alignment - head.size() % alignment) % alignment, '\0') + m_data;
    }

private:
    enum class Type : quint32 { uint32 = 4, int32 = 5, float32 = 6, string = 8, array = 9 };

    template <typename T>
    static QByteArray rawAll(const std::vector<T>& values)
    {
        return {reinterpret_cast<const char*>(values.data()), static_cast<qsizetype>(values.size() * sizeof(T))};
    }

    template <typename T>
    static QByteArray raw(T value)
    {
        return rawAll(std::vector{value});
    }

    static QByteArray text(const QByteArray& value) { return raw<qint64>(value.size()) + value; }

    void addValue(const QByteArray& key, Type type, const QByteArray& value)
    {
        m_values.append(text(key) + raw(type) + value);
    }

    QList<QByteArray> m_values;
    QList<QByteArray> m_tensors;
    QByteArray m_data;
};

/// Returns how many tokens there are.
size_t addVocabulary(Gguf& file, const QString& answer)
{
    enum Kind { normal = 1, unknown = 2, control = 3, byte = 6 };
    QList<QByteArray> tokens{"<unk>", "<s>", "</s>", answer.toUtf8(), "▁"};
    std::vector<qint32> kinds{unknown, control, control, normal, normal};
    for (int value = 0; value <= 0xFF; ++value) {
        tokens.append(QString::asprintf("<0x%02X>", value).toUtf8());
        kinds.push_back(byte);
    }
    file.addText("tokenizer.ggml.model", "llama");
    file.addTexts("tokenizer.ggml.tokens", tokens);
    file.addNumbers("tokenizer.ggml.token_type", kinds);
    return kinds.size();
}

void addEmptyLayer(Gguf& file)
{
    for (const char* key : {"embedding_length", "feed_forward_length", "rope.dimension_count"})
        file.addNumber(QByteArray("llama.") + key, width);
    for (const char* key : {"block_count", "attention.head_count"})
        file.addNumber(QByteArray("llama.") + key, 1);
    file.addFraction("llama.attention.layer_norm_rms_epsilon", 1e-5F);
    for (const char* name : {"output_norm", "blk.0.attn_norm", "blk.0.ffn_norm"})
        file.addTensor(name, std::vector<float>(width, 1));
    for (const char* name : {"attn_q", "attn_k", "attn_v", "attn_output", "ffn_gate", "ffn_up", "ffn_down"})
        file.addTensor(QByteArray("blk.0.") + name, std::vector<float>(width * width));
}

/// The state after a token has a 1 in its first place, or in its second after the answer.
void addSuccessors(Gguf& file, size_t tokenCount, bool repeatsForever)
{
    constexpr float certain = 10;
    std::vector<float> states(tokenCount * width);
    for (size_t token = 0; token < tokenCount; ++token)
        states[token * width + (token == answerToken ? 1 : 0)] = 1;
    std::vector<float> scores(tokenCount * width);
    scores[answerToken * width] = certain;
    scores[(repeatsForever ? answerToken : endToken) * width + 1] = certain;
    file.addTensor("token_embd", states);
    file.addTensor("output", scores);
}

} // namespace

ToyLanguageModel::ToyLanguageModel(const Traits& traits)
{
    Gguf file;
    file.addText("general.architecture", "llama");
    file.addNumber("llama.context_length", traits.contextLength);
    file.addText("tokenizer.chat_template", traits.chatTemplate);
    addEmptyLayer(file);
    addSuccessors(file, addVocabulary(file, traits.answer), traits.repeatsForever);
    if (!makeFolder(folderOf(path())) || !writeFile(path(), file.bytes()))
        throw std::runtime_error("cannot write the toy model");
}

ToyLanguageModel::~ToyLanguageModel()
{
    QFile::remove(path());
}

QString ToyLanguageModel::path()
{
    return Inference::userModelPath(SystemModel::fileName);
}

} // namespace velisto
