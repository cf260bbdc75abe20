#include "fassung/VoiceMonitor.h"

#include <QFileInfo>

namespace velisto {

namespace {

/// A voice that is further than this from the film jumps to it.
constexpr double greatestDrift = 0.12;
/// No output takes longer to start. A voice that comes later than this has met a seek or a stall.
constexpr double longestStartDelay = 1;

} // namespace

VoiceMonitor::VoiceMonitor(Speaker& speaker)
    : m_player(speaker)
{}

void VoiceMonitor::update(const QString& file, double time, bool playing, bool active)
{
    if (!playing || !active) {
        stop();
        return;
    }
    if (!m_player.isPlaying())
        reloadIfChanged(file);

    if (!(time < m_player.duration())) {
        stop();
    } else if (!m_player.isPlaying()) {
        jumpTo(time, 0);
        m_player.play();
    } else if (m_player.isSounding()) {
        keepInStep(time);
    }
}

void VoiceMonitor::keepInStep(double time)
{
    const double lag = time - m_player.time();
    const std::optional<double> tried = std::exchange(m_headStart, std::nullopt);
    if (std::abs(lag) <= greatestDrift)
        return;
    // The film runs on while a slow output, such as a wireless one, starts. The same jump would come as late again.
    const double startDelay = tried ? *tried + lag : 0;
    jumpTo(time, startDelay > 0 && startDelay <= longestStartDelay ? startDelay : 0);
}

void VoiceMonitor::jumpTo(double time, double headStart)
{
    m_headStart = headStart;
    m_player.seek(time + headStart);
}

void VoiceMonitor::reloadIfChanged(const QString& file)
{
    const Version version{file, QFileInfo(file).lastModified()};
    if (std::exchange(m_loaded, version) == version)
        return;
    if (version.modified.isValid())
        m_player.load(file);
    else
        m_player.unload();
}

} // namespace velisto
