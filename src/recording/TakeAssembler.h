#pragma once

#include "recording/Take.h"

namespace velisto {

/// Cuts a stream of samples with film times into takes.
///
/// In the reading mode a take outlasts pauses, jumps forward (which leave silence) and small jumps back (which
/// overwrite); only a long jump back begins a new one. In the free mode every pause and every jump does.
class TakeAssembler {
public:
    /// In seconds. While the film runs, it may drift this far from the samples before that counts as a jump.
    static constexpr double continuityTolerance = 0.25;
    /// A film that resumes this close to the end of the take continues it without a seam.
    static constexpr double resumeSnap = 0.02;
    static constexpr double newTakeBackJump = 1.0;

    TakeAssembler(double sampleRate, bool freeMode);

    /// `filmTime` and `host` are those of the piece's first sample. What is heard while the film stands is dropped.
    void process(std::span<const float> piece, double filmTime, bool playing, HostTime host);

    /// The next piece that is played begins a new take.
    void forceNewTake();

    /// Closes the open take, if there is one.
    void close();

    /// Hands over the takes that have been closed.
    std::vector<Take> collect();

    /// How much has been recorded into the open take.
    double writtenSeconds() const { return static_cast<double>(m_written) / m_sampleRate; }

    /// The take that is being recorded, if one is. Its samples tell what has changed since `markOpenTakeCopied`.
    const Take* openTake() const { return m_written > 0 ? &m_open : nullptr; }
    void markOpenTakeCopied() { m_open.samples.markUnchanged(); }

private:
    qint64 writeHead() const { return m_origin + m_open.samples.size(); }
    bool isNearWriteHead(qint64 position, double seconds) const;
    qint64 samplesIn(double seconds) const;
    void write(std::span<const float> piece, qint64 position, HostTime host);

    double m_sampleRate;
    bool m_freeMode;

    Take m_open;
    qint64 m_origin = 0;  ///< The position, counted from film time 0:00, at which the open take's samples begin.
    qint64 m_written = 0; ///< Zero while no take is open.
    bool m_lastPlaying = false;
    bool m_forceNew = false;
    std::vector<Take> m_finished;
};

} // namespace velisto
