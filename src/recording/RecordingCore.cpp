#include "recording/RecordingCore.h"

#include "base/Numbers.h"

#include <algorithm>

namespace velisto {

namespace {

/// Snapshots are kept this long for samples that are still on their way from the device.
constexpr Seconds snapshotMargin{0.5};

} // namespace

RecordingCore::RecordingCore(double sampleRate, bool freeMode)
    : m_sampleRate(sampleRate)
    , m_assembler(sampleRate, freeMode)
{}

void RecordingCore::add(SampleRun run)
{
    if (!run.samples.empty())
        m_pending.push_back(std::move(run));
}

std::vector<Take> RecordingCore::tick(const ClockSnapshot& now)
{
    if (m_snapshots.empty() || now.host > m_snapshots.back().host) {
        addSnapshot(now);
        assign();
        prune();
    }
    return m_assembler.collect();
}

std::vector<Take> RecordingCore::finish(HostTime now)
{
    if (!m_snapshots.empty() && !m_rewindHost) {
        const ClockSnapshot last = m_snapshots.back();
        if (last.playing && now > last.host)
            m_snapshots.push_back({now, last.film + (now - last.host).count(), true});
    }
    assign();
    m_pending.clear();
    m_assigned = 0;
    m_assembler.close();
    return m_assembler.collect();
}

/// The assembler places the first piece after a start or a jump and joins all later ones to it, so an error there would
/// shift the whole stretch. A player, however, says that it plays some time before its clock moves, and a film starts
/// and stops between two ticks. So the film counts as playing only from where it is seen to move, and the moments of
/// starting and stopping, worked out from how far it got, become snapshots of their own.
void RecordingCore::addSnapshot(ClockSnapshot now)
{
    if (m_snapshots.empty()) {
        m_snapshots.push_back({now.host, now.film, false});
        return;
    }
    const ClockSnapshot last = m_snapshots.back();
    const Seconds elapsed = now.host - last.host;
    const Seconds moved(now.film - last.film);
    const Seconds tolerance(TakeAssembler::continuityTolerance);
    const bool advanced = moved > Seconds(0) && moved <= elapsed + tolerance;
    const bool stayedOnCourse = last.playing && std::chrono::abs(moved - elapsed) <= tolerance;
    now.playing = now.playing && (advanced || stayedOnCourse);

    if (advanced && now.playing != last.playing) {
        const ClockSnapshot turn = now.playing ? ClockSnapshot{now.host - moved, last.film, false}
                                               : ClockSnapshot{last.host + moved, now.film, true};
        if (last.host < turn.host && turn.host < now.host)
            m_snapshots.push_back(turn);
    }
    m_snapshots.push_back(now);
}

void RecordingCore::assign()
{
    while (!m_pending.empty()) {
        const SampleRun& run = m_pending.front();
        const auto snapshot = std::ranges::lower_bound(m_snapshots, hostOf(run, m_assigned), {}, &ClockSnapshot::host);
        if (snapshot == m_snapshots.end())
            return;
        m_assigned = assignPiece(run, m_assigned, *snapshot);
        if (m_assigned == run.samples.size()) {
            m_pending.pop_front();
            m_assigned = 0;
        }
    }
}

/// Places the samples from `first` up to the snapshot, and returns the index after them.
size_t RecordingCore::assignPiece(const SampleRun& run, size_t first, const ClockSnapshot& snapshot)
{
    if (m_rewindHost && snapshot.host > *m_rewindHost) {
        m_assembler.forceNewTake();
        m_rewindHost.reset();
    }
    const auto untilSnapshot = saturated<size_t>((snapshot.host - run.host).count() * m_sampleRate + 1);
    const size_t end = std::clamp(untilSnapshot, first + 1, run.samples.size());
    const HostTime host = hostOf(run, first);
    m_assembler.process(std::span(run.samples).subspan(first, end - first),
                        snapshot.film - (snapshot.host - host).count(), snapshot.playing, host);
    return end;
}

HostTime RecordingCore::hostOf(const SampleRun& run, size_t index) const
{
    return run.host + Seconds(static_cast<double>(index) / m_sampleRate);
}

void RecordingCore::prune()
{
    const HostTime oldestNeeded = m_pending.empty() ? m_snapshots.back().host : hostOf(m_pending.front(), m_assigned);
    while (m_snapshots.size() > 1 && m_snapshots[1].host < oldestNeeded - snapshotMargin)
        m_snapshots.pop_front();
}

} // namespace velisto
