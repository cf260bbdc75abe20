#pragma once

#include <QtGlobal>

#include <deque>
#include <span>
#include <vector>

namespace velisto {

/// Mono samples that grow at their end. Growing never moves what is already there, so it costs the same in the first
/// minute and in the third hour, and silence that was skipped with `resize` takes no memory.
class SampleTape {
public:
    SampleTape() = default;
    explicit SampleTape(std::span<const float> samples) { append(samples); }

    qint64 size() const { return m_size; }

    void append(std::span<const float> samples);

    /// Cuts the tape back, or lengthens it with silence.
    void resize(qint64 size);

    /// Fills `samples` from position `first` on. What lies outside the tape is silence.
    void read(qint64 first, std::span<float> samples) const;

private:
    struct Block {
        qint64 start = 0;
        std::vector<float> samples;

        qint64 end() const { return start + std::ssize(samples); }
    };

    std::deque<Block> m_blocks; ///< In order and without overlap.
    qint64 m_size = 0;
};

} // namespace velisto
