/*
 * Keeps the samples in blocks that know their start position, so a gap between two blocks stands
 * for silence without storing it. `append` fills the last block or opens another, while `resize`
 * cuts blocks or merely moves `m_size`. The two readers find their first block by binary search
 * and supply zeros for the gaps. Both changing methods lower `m_changedFrom`, which tells a copier
 * where to start.
 */
#include "recording/SampleTape.h"

#include <algorithm>

namespace velisto {

namespace {

/// Large enough that asking the system for memory is rare. The unused end of a block is never touched, so it costs
/// nothing.
constexpr size_t blockSize = 1 << 19;

} // namespace

void SampleTape::append(std::span<const float> samples)
{
    if (!samples.empty())
        m_changedFrom = std::min(m_changedFrom, m_size);
    while (!samples.empty()) {
        // Besides a missing or full block, silence added by `resize` calls for a new one: the last
        // block then ends before `m_size`, and samples put there would land too early.
        if (m_blocks.empty() || m_blocks.back().end() != m_size || m_blocks.back().samples.size() == blockSize) {
            m_blocks.push_back({m_size, {}});
            m_blocks.back().samples.reserve(blockSize);
        }
        std::vector<float>& block = m_blocks.back().samples;
        const auto piece = samples.first(std::min(blockSize - block.size(), samples.size()));
        block.insert(block.end(), piece.begin(), piece.end());
        m_size += std::ssize(piece);
        samples = samples.subspan(piece.size());
    }
}

void SampleTape::resize(qint64 size)
{
    if (size < m_size)
        m_changedFrom = std::min(m_changedFrom, size);
    // Blocks that start at or after the cut go whole, so the one left starts before `size` and
    // keeps at least one sample below.
    while (!m_blocks.empty() && m_blocks.back().start >= size)
        m_blocks.pop_back();
    if (!m_blocks.empty() && m_blocks.back().end() > size)
        m_blocks.back().samples.resize(size - m_blocks.back().start);
    m_size = size;
}

void SampleTape::read(qint64 first, std::span<float> samples) const
{
    std::ranges::fill(samples, 0.0F);
    const qint64 end = first + std::ssize(samples);
    // The first block that ends after `first`; blocks that end exactly there have nothing to give.
    auto block = std::ranges::upper_bound(m_blocks, first, {}, &Block::end);
    for (; block != m_blocks.end() && block->start < end; ++block) {
        const qint64 from = std::max(first, block->start);
        const qint64 to = std::min(end, block->end());
        std::copy_n(block->samples.begin() + (from - block->start), to - from, samples.begin() + (from - first));
    }
}

void SampleTape::appendTo(qint64 first, qint64 count, std::vector<float>& samples) const
{
    const qint64 start = std::ssize(samples) - first; // Where position 0 would lie in `samples`.
    const qint64 end = first + count;
    for (auto block = std::ranges::upper_bound(m_blocks, first, {}, &Block::end);
         block != m_blocks.end() && block->start < end; ++block) {
        // `samples` has been filled up to this position. If the block starts later, the `resize`
        // below writes the gap as zeros.
        const qint64 from = std::max(std::ssize(samples) - start, block->start);
        samples.resize(start + from);
        samples.insert(samples.end(), block->samples.begin() + (from - block->start),
                       block->samples.begin() + (std::min(end, block->end()) - block->start));
    }
    samples.resize(start + end);
}

} // namespace velisto
