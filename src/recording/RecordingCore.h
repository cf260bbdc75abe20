#pragma once

#include "platform/audio/AudioInbox.h"
#include "recording/TakeAssembler.h"

#include <deque>
#include <optional>

namespace velisto {

/// The film clock as one tick saw it.
struct ClockSnapshot {
    HostTime host;
    double film = 0;
    bool playing = false;
};

/// Gives every captured sample its film time, for one run of the recorder. Samples and ticks both carry host time; a
/// sample's film time is counted back from the first tick after it, so it waits here until that tick has come.
class RecordingCore {
public:
    RecordingCore(double sampleRate, bool freeMode);

    /// In the order of capture.
    void add(SampleRun run);

    /// What is played after this moment begins a new take. A later mark replaces one that has not been reached.
    void markRewind(HostTime host) { m_rewindHost = host; }

    /// Returns the takes that have been closed since the last tick.
    std::vector<Take> tick(const ClockSnapshot& now);

    /// Ends the run and returns the remaining takes. A film that ran at the last tick is taken to have run on until
    /// `now`, so a main thread that was held up just before the end loses nothing.
    std::vector<Take> finish(HostTime now);

    double writtenSeconds() const { return m_assembler.writtenSeconds(); }

    /// The take that is being recorded, if one is. Until it is closed, no other take is.
    const Take* openTake() const { return m_assembler.openTake(); }
    void markOpenTakeCopied() { m_assembler.markOpenTakeCopied(); }

private:
    void addSnapshot(ClockSnapshot now);
    void assign();
    size_t assignPiece(const SampleRun& run, size_t first, const ClockSnapshot& snapshot);
    HostTime hostOf(const SampleRun& run, size_t index) const;
    void prune();

    double m_sampleRate;
    TakeAssembler m_assembler;
    std::deque<ClockSnapshot> m_snapshots; ///< Strictly increasing in host time. `playing` means really moving.
    std::deque<SampleRun> m_pending;
    size_t m_assigned = 0; ///< How many samples of the first pending run have been placed.
    std::optional<HostTime> m_rewindHost;
};

} // namespace velisto
