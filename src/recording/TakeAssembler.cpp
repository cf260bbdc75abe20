/*
 * Turns each piece's film time into a sample position and decides whether it continues the open
 * take, lands elsewhere in it or begins another. `process` decides, `write` places the samples,
 * and `close` moves the take to `m_finished`, where it stays until `collect`. `m_written` being
 * zero is what marks that no take is open.
 */
#include "recording/TakeAssembler.h"

#include "base/Numbers.h"

#include <utility>

namespace velisto {

namespace {

/// Far beyond any film, and far enough below the largest integer for sums of positions.
constexpr double lastPosition = 1e17;

} // namespace

TakeAssembler::TakeAssembler(double sampleRate, bool freeMode)
    : m_sampleRate(sampleRate)
    , m_freeMode(freeMode)
{}

void TakeAssembler::process(std::span<const float> piece, double filmTime, bool playing, HostTime host)
{
    if (!playing) {
        if (m_freeMode && m_lastPlaying)
            close();
        m_lastPlaying = false;
        return;
    }
    if (piece.empty())
        return;

    auto position = rounded<qint64>(clamped(filmTime * m_sampleRate, 0, lastPosition));
    const bool runsOn = m_lastPlaying && isNearWriteHead(position, continuityTolerance);
    const bool resumes = !m_freeMode && m_written > 0 && isNearWriteHead(position, resumeSnap);
    // The flag is used up here and checked first, so a forced take keeps its own position instead
    // of being snapped to the old write head.
    if (std::exchange(m_forceNew, false))
        close();
    else if (runsOn || resumes)
        position = writeHead();
    else if (m_freeMode || position < writeHead() - samplesIn(newTakeBackJump))
        close();
    write(piece, position, host);
    m_lastPlaying = true;
}

void TakeAssembler::forceNewTake()
{
    // The open take is not closed yet. With this cleared, a pause in the free mode does not close
    // it either; the next played piece does.
    m_lastPlaying = false;
    m_forceNew = true;
}

void TakeAssembler::close()
{
    if (m_written > 0)
        m_finished.push_back(std::exchange(m_open, {}));
    m_origin = 0;
    m_written = 0;
}

std::vector<Take> TakeAssembler::collect()
{
    return std::exchange(m_finished, {});
}

bool TakeAssembler::isNearWriteHead(qint64 position, double seconds) const
{
    return std::abs(position - writeHead()) <= samplesIn(seconds);
}

qint64 TakeAssembler::samplesIn(double seconds) const
{
    return saturated<qint64>(seconds * m_sampleRate);
}

void TakeAssembler::write(std::span<const float> piece, qint64 position, HostTime host)
{
    if (m_written == 0) {
        m_open = {{}, m_sampleRate, static_cast<double>(position) / m_sampleRate, host};
        m_origin = m_freeMode ? position : 0;
    }
    const qint64 at = position - m_origin;
    // Cuts the take on a jump back, adds silence on a jump forward and changes nothing when the
    // piece runs on.
    m_open.samples.resize(at);
    m_open.samples.append(piece);
    m_written += std::ssize(piece);

    // A jump back overwrites what it passes.
    QList<SampleSpan>& recorded = m_open.recorded;
    while (!recorded.isEmpty() && recorded.last().from >= at)
        recorded.removeLast();
    // With [0, 100) recorded, 20 samples at 60 give [0, 80), and at 100 they give [0, 120). At 150
    // they leave a gap and become a span of their own.
    if (!recorded.isEmpty() && recorded.last().to >= at)
        recorded.last().to = m_open.samples.size();
    else
        recorded.append({at, m_open.samples.size()});
}

} // namespace velisto
