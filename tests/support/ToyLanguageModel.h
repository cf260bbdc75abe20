#pragma once

#include <QString>

namespace velisto {

/// A tiny GGUF model that runs through the real engine and gives one answer to every question. It is the user's
/// system model for as long as this object lives.
class ToyLanguageModel {
public:
    struct Traits {
        QString answer;
        bool repeatsForever = false;
        quint32 contextLength = 8192; ///< Each byte of a prompt is one token.
        QByteArray chatTemplate = "chatml";
    };

    explicit ToyLanguageModel(const Traits& traits);
    ~ToyLanguageModel();
    Q_DISABLE_COPY_MOVE(ToyLanguageModel)

    static QString path();
};

} // namespace velisto
