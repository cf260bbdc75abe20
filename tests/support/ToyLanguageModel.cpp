/*
 * Writes a small llama model as a GGUF file to the path of the user's system model, and deletes it
 * again with the object. The constructor fills one Gguf in memory: settings and layers first, then
 * the answer's pieces as tokens, and last the two matrices that lead from one token to the next.
 * Those matrices need the token count, and they rely on the answer starting at the same id as in
 * the vocabulary. The file is opened only after that, and a failed write or an answer too long for
 * the width ends in an exception.
 */
#include "support/ToyLanguageModel.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "platform/inference/Inference.h"
#include "platform/inference/SystemModel.h"

#include <QFile>
#include <QSet>

#include <stdexcept>
#include <variant>
#include <vector>

// The model's layers have no weights, so the next token depends only on the last. The answer is a chain of tokens:
// its first follows every token outside it, each of its tokens follows the one before, and the end follows its last.
namespace velisto {

namespace {

// Positions in the list that addVocabulary builds: 0 is the unknown token, 1 the start, 2 the end,
// and the answer comes next. A change of order there has to be made here too.
constexpr size_t endToken = 2;
constexpr size_t firstAnswerToken = 3;

/// Builds a GGUF file of version 3.
class Gguf {
public:
    void addNumber(const QByteArray& key, quint32 value) { addValue(key, Type::uint32, raw(value)); }
    void addFraction(const QByteArray& key, float value) { addValue(key, Type::float32, raw(value)); }
    void addText(const QByteArray& key, const QByteArray& value) { addValue(key, Type::string, text(value)); }

    void addTexts(const QByteArray& key, const QList<QByteArray>& values)
    {
        // An array is the type of its elements, their number and then the elements, each text
        // again with its own length in front.
        QByteArray bytes = raw(Type::string) + raw<qint64>(values.size());
        for (const QByteArray& value : values)
            bytes += text(value);
        addValue(key, Type::array, bytes);
    }

    void addNumbers(const QByteArray& key, const std::vector<qint32>& values)
    {
        addValue(key, Type::array, raw(Type::int32) + raw<quint64>(values.size()) + rawAll(values));
    }

    /// A matrix of floats with rows of `columns`.
    void addTensor(const QByteArray& name, quint64 columns, const std::vector<float>& values)
    {
        // The number of values must be a multiple of `columns`. As many values as columns make a
        // matrix of one row, which is how the norms are stored.
        addHead(name, columns, values.size() / columns, plainFloats);
        m_contents.push_back(rawAll(values));
    }

    /// A matrix of zeros, stored as 8-bit numbers in blocks of 32 with a common scale, as small models often are.
    void addZeros(const QByteArray& name, quint64 columns, quint64 rows)
    {
        // A block is a scale of 2 bytes and 32 numbers of 1 byte. `columns` must be a multiple of
        // 32, since the division below drops a rest. With 2048 columns and 2048 rows that is 64 *
        // 2048 * 34 = 4456448 bytes.
        constexpr quint64 bytesPerBlock = 34;
        addHead(name, columns, rows, blocksOf8Bits);
        // Only the size is kept, so a model of a gigabyte takes hardly any memory until it is
        // written, and then no more than the buffer of zeros.
        m_contents.push_back(columns / blockLength * rows * bytesPerBlock);
    }

    // Gives false as soon as opening, a write or the final flush fails. After a failure the
    // remaining contents are skipped.
    bool write(const QString& path) const
    {
        constexpr quint32 version = 3;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const QByteArray head = "GGUF" + raw(version) + raw<qint64>(m_tensors.size()) + raw<qint64>(m_values.size())
                                + m_values.join() + m_tensors.join();
        // Offsets in the tensor heads count from the padded end of this head, so the padding must
        // be there even before the first content.
        bool written = file.write(head) == head.size() && file.write(padding(head.size())) >= 0;
        const QByteArray zeros(1 << 20, '\0');
        for (const std::variant<QByteArray, quint64>& content : m_contents) {
            if (const auto* bytes = std::get_if<QByteArray>(&content)) {
                written = written && file.write(*bytes) == bytes->size() && file.write(padding(bytes->size())) >= 0;
                continue;
            }
            const auto size = static_cast<qint64>(std::get<quint64>(content));
            // Writes a megabyte at a time. 4456448 bytes are four full chunks and one of 262144,
            // after which `left` is below zero and the loop ends.
            for (qint64 left = size; written && left > 0; left -= zeros.size())
                written = file.write(zeros.constData(), std::min<qint64>(left, zeros.size())) >= 0;
            written = written && file.write(padding(size)) >= 0;
        }
        return written && file.flush();
    }

private:
    // These codes are for values, and the two below are for tensors. The same 8 means a text here
    // and blocks of 8-bit numbers there.
    enum class Type : quint32 { uint32 = 4, int32 = 5, float32 = 6, string = 8, array = 9 };
    static constexpr quint32 plainFloats = 0;
    static constexpr quint32 blocksOf8Bits = 8;
    static constexpr quint64 blockLength = 32;
    static constexpr qint64 alignment = 32;

    // Copies the numbers as they lie in memory. GGUF is little-endian, so this presumes a machine
    // that is too.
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

    // A length of 8 bytes and then the characters, without a closing zero.
    static QByteArray text(const QByteArray& value) { return raw<qint64>(value.size()) + value; }

    // The outer remainder turns a full 32 into 0: a size of 33 gets 31 bytes, a size of 64 gets
    // none.
    static QByteArray padding(qint64 size) { return QByteArray((alignment - size % alignment) % alignment, '\0'); }

    static qint64 padded(qint64 size) { return size + padding(size).size(); }

    void addValue(const QByteArray& key, Type type, const QByteArray& value)
    {
        m_values.append(text(key) + raw(type) + value);
    }

    // Must run before the tensor's own content is added, because the offset is the padded size of
    // the contents so far. It has to count the same padding that write puts between them.
    void addHead(const QByteArray& name, quint64 columns, quint64 rows, quint32 type)
    {
        constexpr quint32 dimensions = 2;
        qint64 offset = 0;
        for (const std::variant<QByteArray, quint64>& content : m_contents)
            offset += padded(content.index() == 0 ? std::get<QByteArray>(content).size()
                                                  : static_cast<qint64>(std::get<quint64>(content)));
        m_tensors.append(text(name + ".weight") + raw(dimensions) + raw(columns) + raw(rows) + raw(type) + raw(offset));
    }

    QList<QByteArray> m_values;
    // In the same order as `m_contents`, since each head holds the offset of its content.
    QList<QByteArray> m_tensors;
    std::vector<std::variant<QByteArray, quint64>> m_contents; ///< Bytes, or a number of zero bytes.
};

/// The answer in pieces of about `length` characters, each one unlike the others, since each is a token of its own.
QList<QByteArray> piecesOf(const QString& answer, int length)
{
    if (length <= 0)
        return {answer.toUtf8()};
    QList<QByteArray> pieces;
    qsizetype first = 0;
    while (first < answer.size()) {
        qsizetype size = length;
        // A piece that is already taken grows until it differs. With a length of 2, "ababc" gives
        // "ab" and "abc". In "abab" the second "ab" is at the end and cannot grow, so it joins the
        // first and leaves the one piece "abab".
        while (first + size < answer.size() && pieces.contains(answer.mid(first, size).toUtf8()))
            ++size;
        const QByteArray piece = answer.mid(first, size).toUtf8();
        if (pieces.contains(piece))
            pieces.last() += piece; // The end, which can grow no longer.
        else
            pieces.append(piece);
        first += size;
    }
    return pieces;
}

/// Pieces of the text, written as the tokenizer sees it, that it can join one character at a time.
QList<QByteArray> piecesOfWords(const QString& text, const QList<QByteArray>& taken)
{
    // The llama tokenizer puts this mark in front of a text and in the place of each space, so the
    // pieces must contain it to match a prompt.
    const QString seen = "▁" + QString(text).replace(' ', "▁");
    QList<QByteArray> pieces;
    // Starts with the tokens that exist already, so that no piece enters the vocabulary a second
    // time.
    QSet<QByteArray> known(taken.begin(), taken.end());
    // The tokenizer joins two neighbours only if the result is a token, so a piece of three is
    // reached through one of two. "ab" is seen as "▁ab" and gives "▁a", "ab" and "▁ab".
    for (const qsizetype length : {2, 3}) {
        for (qsizetype first = 0; first + length <= seen.size(); ++first) {
            const QByteArray piece = seen.mid(first, length).toUtf8();
            if (!known.contains(piece)) {
                known.insert(piece);
                pieces.append(piece);
            }
        }
    }
    return pieces;
}

/// Returns how many tokens there are.
size_t addVocabulary(Gguf& file, const QList<QByteArray>& answer, const QString& words)
{
    enum Kind { normal = 1, unknown = 2, control = 3, byte = 6 };
    QList<QByteArray> tokens = QList<QByteArray>{"<unk>", "<s>", "</s>"} + answer + QList<QByteArray>{"▁"};
    tokens += piecesOfWords(words, tokens);
    std::vector<qint32> kinds{unknown, control, control};
    // Everything after the three special tokens is normal so far. This must come before the bytes
    // are added, which have a kind of their own.
    kinds.insert(kinds.end(), tokens.size() - kinds.size(), normal);
    // Text that matches no other token falls back to these, one for each byte of its UTF-8.
    for (int value = 0; value <= 0xFF; ++value) {
        tokens.append(QString::asprintf("<0x%02X>", value).toUtf8());
        kinds.push_back(byte);
    }
    file.addText("tokenizer.ggml.model", "llama");
    file.addTexts("tokenizer.ggml.tokens", tokens);
    file.addNumbers("tokenizer.ggml.token_type", kinds);
    return kinds.size();
}

void addEmptyLayers(Gguf& file, const ToyLanguageModel::Shape& shape)
{
    // The width must be a multiple of the heads. A width of 2048 with 32 heads gives 64 per head,
    // and 4 key heads make keys and values 256 wide.
    const quint32 headWidth = shape.width / shape.heads;
    const quint32 keyWidth = headWidth * shape.keyHeads;
    file.addNumber("llama.embedding_length", shape.width);
    file.addNumber("llama.feed_forward_length", shape.feedForward);
    file.addNumber("llama.rope.dimension_count", headWidth);
    file.addNumber("llama.block_count", shape.layers);
    file.addNumber("llama.attention.head_count", shape.heads);
    file.addNumber("llama.attention.head_count_kv", shape.keyHeads);
    file.addFraction("llama.attention.layer_norm_rms_epsilon", 1e-5F);
    // Norms of ones keep the direction of a state, while zeros here would wipe it out.
    file.addTensor("output_norm", shape.width, std::vector<float>(shape.width, 1));
    for (quint32 layer = 0; layer < shape.layers; ++layer) {
        const QByteArray block = "blk." + QByteArray::number(layer) + ".";
        file.addTensor(block + "attn_norm", shape.width, std::vector<float>(shape.width, 1));
        file.addTensor(block + "ffn_norm", shape.width, std::vector<float>(shape.width, 1));
        // With zeros, attention and feed-forward add nothing to the state that passes by them, so
        // the token's state reaches the output.
        file.addZeros(block + "attn_q", shape.width, shape.width);
        file.addZeros(block + "attn_k", shape.width, keyWidth);
        file.addZeros(block + "attn_v", shape.width, keyWidth);
        file.addZeros(block + "attn_output", shape.width, shape.width);
        file.addZeros(block + "ffn_gate", shape.width, shape.feedForward);
        file.addZeros(block + "ffn_up", shape.width, shape.feedForward);
        file.addZeros(block + "ffn_down", shape.feedForward, shape.width);
    }
}

/// The state after a token has a 1 in one place: in the first for a token outside the answer, in place i + 1 after
/// the answer's token i. Each place scores the token that follows.
void addSuccessors(Gguf& file, quint32 width, size_t tokenCount, qsizetype answerLength, bool repeatsForever)
{
    constexpr float certain = 10;
    // The answer needs a place for each token and place 0 besides, so a width of 32 holds at most
    // 31 tokens.
    if (static_cast<size_t>(answerLength) >= width)
        throw std::runtime_error("the toy model is too narrow for its answer");
    std::vector<float> states(tokenCount * width);
    for (size_t token = 0; token < tokenCount; ++token) {
        const bool inAnswer = token >= firstAnswerToken && token < firstAnswerToken + answerLength;
        states[token * width + (inAnswer ? token - firstAnswerToken + 1 : 0)] = 1;
    }
    std::vector<float> scores(tokenCount * width);
    // For an answer of two tokens, 3 and 4, place 0 scores token 3, place 1 token 4, and place 2
    // the end, or token 3 again if it repeats forever.
    for (qsizetype place = 0; place <= answerLength; ++place) {
        const bool last = place == answerLength;
        const size_t next = last ? (repeatsForever ? firstAnswerToken : endToken) : firstAnswerToken + place;
        scores[next * width + place] = certain;
    }
    file.addTensor("token_embd", width, states);
    file.addTensor("output", width, scores);
}

} // namespace

ToyLanguageModel::ToyLanguageModel(const Traits& traits)
{
    Gguf file;
    file.addText("general.architecture", "llama");
    file.addNumber("llama.context_length", traits.contextLength);
    file.addText("tokenizer.chat_template", traits.chatTemplate);
    addEmptyLayers(file, traits.shape);
    const QList<QByteArray> answer = piecesOf(traits.answer, traits.charactersPerToken);
    // The vocabulary is written while the arguments are evaluated, and its size gives both
    // matrices one row per token.
    addSuccessors(file, traits.shape.width, addVocabulary(file, answer, traits.wordsOf), answer.size(),
                  traits.repeatsForever);
    // The folder comes first, since QFile creates none. A file that is already at this path is
    // overwritten.
    if (!makeFolder(OwnFolders{}, folderOf(path())) || !file.write(path()))
        throw std::runtime_error("cannot write the toy model");
}

// The path is the same for each object, so two must not live at once: the first to go would take
// the other's file.
ToyLanguageModel::~ToyLanguageModel()
{
    QFile::remove(path());
}

QString ToyLanguageModel::path()
{
    return Inference::userModelPath(SystemModel::fileName);
}

} // namespace velisto
