#pragma once

#include "platform/audio/SoundFile.h"

namespace velisto {

/// Reads a sound file as the speech engine wants it: mono at 16 kHz, in pieces of at most 30 seconds that end in a
/// pause. The engine's time and memory grow with the square of what it hears at once.
class SpeechPieces {
public:
    static constexpr int sampleRate = 16'000;

    struct Piece {
        double start = 0; ///< Seconds into the file.
        std::vector<float> samples;

        double duration() const { return static_cast<double>(samples.size()) / sampleRate; }
    };

    static Result<SpeechPieces> open(const QString& path);

    /// What is left is too short to hold a word.
    bool atEnd() const;

    Result<Piece> next();

private:
    explicit SpeechPieces(SoundFileReader file);

    qint64 framesFor(double seconds) const;

    SoundFileReader m_file;
    qint64 m_position = 0;
};

} // namespace velisto
