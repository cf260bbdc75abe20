/*
 * Hands runs of samples from one thread to another; the peak is computed before locking, so the
 * lock covers only appending a run or taking out all runs with their peak.
 */
#include "platform/audio/AudioInbox.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velisto {

void AudioInbox::push(SampleRun run)
{
    if (run.samples.empty())
        return;
    float peak = 0;
    for (const float sample : run.samples)
        peak = std::max(peak, std::abs(sample)); // Keeps `peak` when the sample is not a number.

    const std::scoped_lock lock(m_lock);
    m_contents.items.push_back(std::move(run));
    m_contents.peak = std::max(m_contents.peak, peak);
}

AudioInbox::Contents AudioInbox::drain()
{
    const std::scoped_lock lock(m_lock);
    return std::exchange(m_contents, {});
}

} // namespace velisto
