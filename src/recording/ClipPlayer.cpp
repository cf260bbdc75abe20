/*
 * Plays clips through one player: each call unloads the previous clip first, even when the new
 * samples are empty or give no composition.
 */
#include "recording/ClipPlayer.h"

namespace velisto {

ClipPlayer::ClipPlayer(Speaker& speaker)
    : m_player(speaker)
{}

void ClipPlayer::play(std::vector<float> samples, double sampleRate)
{
    stop();
    if (samples.empty())
        return;
    if (const auto clip = clipComposition(std::move(samples), sampleRate)) {
        m_player.load(*clip);
        m_player.play();
    }
}

void ClipPlayer::stop()
{
    m_player.unload();
}

} // namespace velisto
