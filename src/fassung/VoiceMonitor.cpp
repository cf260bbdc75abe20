#include "fassung/VoiceMonitor.h"

#include <QFileInfo>

namespace velisto {

namespace {

/// A voice that is further than this from the film jumps to it.
constexpr double greatestDrift = 0.12;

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
        m_player.seek(time);
        m_player.play();
    } else if (m_player.isSounding() && std::abs(m_player.time() - time) > greatestDrift) {
        m_player.seek(time);
    }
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
