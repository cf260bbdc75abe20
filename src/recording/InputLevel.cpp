/*
 * Turns the peak of each tick into a meter level with a held clipping flag, and into alarms about
 * an input of exact zeros. Both classes carry state from tick to tick, so calls must come in order
 * of time. `SilenceWatch::update` puts its question through `ask`, and `answered` takes the reply.
 */
#include "recording/InputLevel.h"

#include "base/Numbers.h"

namespace velisto {

namespace {

constexpr double meterRange = 60; // Decibels.
constexpr double fallPerTick = 0.025;
constexpr double visibleChange = 0.004;
constexpr float clippingPeak = 0.99F;
constexpr Seconds clippingHold{1.5};
constexpr Seconds suspiciousSilence{3};

} // namespace

void LevelMeterState::update(float peak, HostTime now)
{
    // A peak of 0.1 is -20 dB and gives 0.67; a peak of 0 gives minus infinity, which is clamped
    // to 0.
    const double target = clamped(20 * std::log10(static_cast<double>(peak)) / meterRange + 1, 0, 1);
    const double next = std::max(target, level() - fallPerTick);
    if (std::abs(next - level()) > visibleChange)
        level = next;

    if (peak >= clippingPeak)
        m_lastClip = now;
    clipping = m_lastClip && now - *m_lastClip < clippingHold;
}

void LevelMeterState::reset()
{
    level = 0;
    clipping = false;
    m_lastClip.reset();
}

SilenceWatch::Alarm SilenceWatch::update(float peak, bool playing, HostTime now, const std::function<void()>& ask)
{
    constexpr Seconds answerPatience{1};
    m_heard = m_heard || peak > 0;
    if (!playing || peak > 0) {
        m_since.reset();
        m_askedAt.reset();
        m_answered = false;
        return Alarm::none;
    }
    m_since = m_since.value_or(now);
    if (m_warned || now - *m_since < suspiciousSilence || m_answered)
        return Alarm::none;
    if (!m_askedAt) {
        // Set before `ask` is called, because `answered` drops a reply when no question is noted.
        m_askedAt = now;
        ask();
        return Alarm::none;
    }
    if (m_heard || now - *m_askedAt < answerPatience)
        return Alarm::none;
    m_warned = true;
    return Alarm::silent;
}

SilenceWatch::Alarm SilenceWatch::answered(bool muted)
{
    if (!m_askedAt || m_answered || m_warned)
        return Alarm::none;
    m_answered = true;
    // Muting raises the alarm even after sound was heard.
    const Alarm alarm = muted ? Alarm::muted : m_heard ? Alarm::none : Alarm::notMuted;
    m_warned = alarm != Alarm::none;
    return alarm;
}

} // namespace velisto
