#pragma once

#include "base/Result.h"

#include <QList>

#include <functional>
#include <stop_token>

namespace velisto {

/// Times are seconds from the start of the sound file.
struct SpokenWord {
    QString text;
    double start = 0;
    double end = 0;
};

/// German speech recognition on this machine.
class SpeechRecognizer {
public:
    enum class State {
        ready,        ///< It can run now.
        downloadable, ///< It can run once its model has been fetched.
        unavailable,  ///< It cannot run on this machine.
    };

    /// From 0 to 1. Called on the downloading thread.
    using Progress = std::function<void(double fraction)>;

    virtual ~SpeechRecognizer() = default;

    // These answer at once, on any thread.

    virtual State state() const = 0;
    /// The user is allowed to use it.
    virtual bool isPermitted() const = 0;
    /// A lesser recogniser for when this one is not ready. Linux has none.
    virtual SpeechRecognizer* fallback() const { return nullptr; }

    /// Blocks until the model is installed. After a failure nothing of it is left.
    virtual Result<void> download(const Progress& progress, const std::stop_token& stop) = 0;

    // These block, and are for one worker thread.

    /// Loads the model if need be, and keeps it for the next call.
    virtual Result<QList<SpokenWord>> recognize(const QString& soundFile, const std::stop_token& stop) = 0;
    /// Gives the model's memory back.
    virtual void release() = 0;
};

} // namespace velisto
