#pragma once

#include "base/Job.h"
#include "platform/inference/SpeechRecognizer.h"
#include "recording/Transcript.h"

#include <QStringList>

namespace velisto {

/// Turns take files into text on a worker, one request after the other. The model stays loaded while requests follow
/// each other and is released after the last. For the main thread, on which every callback runs too.
class Transcriber {
public:
    using ModelState = SpeechRecognizer::State;

    struct Problem {
        static Error noModel(const QString& message);
        static Error failed(const QString& detail);
        static Error denied();
        static Error unsupported();
    };

    explicit Transcriber(SpeechRecognizer& recognizer);

    ModelState modelState() const;

    /// `progress` hears of every new percentage, and of the same one again while the download is slow.
    void downloadModel(std::function<void(int percent)> progress, std::function<void(Result<void>)> done);

    /// One transcript per file, or the first failure.
    void transcribe(const QStringList& files, std::function<void(Result<QList<Transcript>>)> done);

    bool isTranscribing() const { return m_requests > 0; }

    /// Nothing more is heard of the files that were asked for. A download goes on.
    void cancel();

private:
    Result<SpeechRecognizer*> usableRecognizer() const;
    Result<QList<Transcript>> recognize(const QStringList& files, const std::stop_token& stop) const;
    void releaseModel();

    SpeechRecognizer& m_recognizer;
    int m_requests = 0;
    Job m_download{Job::Policy::queued};
    Job m_recognition{Job::Policy::queued};
};

} // namespace velisto
