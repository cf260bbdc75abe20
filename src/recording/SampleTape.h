#pragma once

#include <QtGlobal>

#include <algorithm>
#include <deque>
#include <limits>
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
    /// The same, at the end of `samples`.
    void appendTo(qint64 first, qint64 count, std::vector<float>& samples) const;

    /// From here on the tape may differ from what it was at the last `markUnchanged`, as far as it reaches. Silence
    /// that `resize` adds counts as unchanged, for whoever copies the tape has it there already or adds it the same
    /// way.
    qint64 changedFrom() const { return std::min(m_changedFrom, m_size); }
    bool hasChanged() const { return m_changedFrom != unchanged; }
    void markUnchanged() { m_changedFrom = unchanged; }

private:
    struct Block {
        qint64 start = 0;
        std::vector<float> samples;

        qint64 end() const { return start + std::ssize(samples); }
    };

    static constexpr qint64 unchanged = std::numeric_limits<qint64>::max();

    std::deque<Block> m_blocks; ///< In order and without overlap.
    qint64 m_size = 0;
    qint64 m_changedFrom = unchanged;
};

} // namespace velisto
