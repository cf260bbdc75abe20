#pragma once

#include "platform/inference/ModelDownload.h"
#include "platform/inference/SpeechRecognizer.h"

#include <memory>
#include <span>

struct parakeet_context;

namespace velisto {

/// The Parakeet engine of whisper.cpp, in this process. Its model is "speech-de.bin" (see `Inference::findModel`).
class ParakeetRecognizer : public SpeechRecognizer {
public:
    /// NVIDIA's Parakeet TDT 0.6B v3, under CC-BY-4.0.
    static PinnedModel publishedModel();

    explicit ParakeetRecognizer(PinnedModel source = publishedModel());

    State state() const override;
    bool isPermitted() const override;
    Result<void> download(const Progress& progress, const std::stop_token& stop) override;
    Result<QList<SpokenWord>> recognize(const QString& soundFile, const std::stop_token& stop) override;
    void release() override { m_engine.reset(); }

private:
    struct EngineDeleter {
        void operator()(parakeet_context* engine) const;
    };

    Result<void> load();
    Result<QList<SpokenWord>> recognizePiece(std::span<const float> samples, std::stop_token stop);

    PinnedModel m_source;
    std::unique_ptr<parakeet_context, EngineDeleter> m_engine;
};

} // namespace velisto
