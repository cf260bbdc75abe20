#pragma once

#include <QString>

namespace velisto {

/// A GGUF model that runs through the real engine and gives one answer to every question. It is the user's system
/// model for as long as this object lives.
class ToyLanguageModel {
public:
    /// Its layers have no weights but zeros. They cost as much to compute as any others, and change no answer.
    struct Shape {
        quint32 width = 32;
        quint32 feedForward = 32;
        quint32 layers = 1;
        quint32 heads = 1;
        quint32 keyHeads = 1; ///< Shared by groups of the heads.
    };

    struct Traits {
        QString answer;
        bool repeatsForever = false;
        quint32 contextLength = 8192; ///< Each byte of a prompt is one token.
        QByteArray chatTemplate = "chatml";
        /// The answer is spread over tokens of about as many characters; at 0 it is one token.
        int charactersPerToken = 0;
        /// Its pieces of two and three characters are tokens too, so that a prompt in its words takes about a third
        /// as many tokens as it has characters, as with real models. Otherwise each byte is a token.
        QString wordsOf;
        Shape shape{};
    };

    /// Of the size of a small instruction model: about a billion weights, 1.1 GB as a file.
    static constexpr Shape billionWeights{.width = 2048, .feedForward = 5632, .layers = 22, .heads = 32, .keyHeads = 4};

    explicit ToyLanguageModel(const Traits& traits);
    ~ToyLanguageModel();
    Q_DISABLE_COPY_MOVE(ToyLanguageModel)

    static QString path();
};

} // namespace velisto
