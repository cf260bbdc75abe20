#pragma once

#include "platform/inference/SpeechRecognizer.h"
#include "recording/Transcript.h"

#include <QMap>

#include <atomic>

namespace velisto {

/// A model of 1 MB that knows 21 words, and a sentence of them for the real engine to recognise.
namespace spoken {

QString sentenceFile();
/// What is said in it, with the times in the file.
QList<TimedWord> sentenceWords();

QString modelFile();

/// Has that model in the user's data folder while it lives.
class InstalledModel {
public:
    InstalledModel();
    ~InstalledModel();
    Q_DISABLE_COPY_MOVE(InstalledModel)

    const QString path;
};

} // namespace spoken

/// Hears in each file what the test has said it holds, and only when the test lets it.
class ScriptedRecognizer : public SpeechRecognizer {
public:
    std::atomic<State> currentState = State::ready;
    SpeechRecognizer* older = nullptr;
    QMap<QString, QList<SpokenWord>> words; ///< By file name. Any other file fails.
    std::atomic<bool> isHeld = false;       ///< Recognitions and downloads wait while this is set.

    std::atomic<int> recognitions = 0; ///< Those that have begun.
    std::atomic<int> downloads = 0;
    std::atomic<int> releases = 0;

    State state() const override { return currentState; }
    bool isPermitted() const override { return true; }
    SpeechRecognizer* fallback() const override { return older; }
    Result<void> download(const Progress& progress, const std::stop_token& stop) override;
    Result<QList<SpokenWord>> recognize(const QString& soundFile, const std::stop_token& stop) override;
    void release() override { ++releases; }

private:
    void waitWhileHeld(const std::stop_token& stop) const;
};

} // namespace velisto
