#pragma once

#include "platform/media/Player.h"

#include <vector>

namespace velisto {

/// Plays the sound of one take at a time, apart from the film.
class ClipPlayer {
public:
    explicit ClipPlayer(Speaker& speaker);

    /// Plays mono samples once. A clip that is still playing is cut off.
    void play(std::vector<float> samples, double sampleRate);
    void stop();

    bool isPlaying() const { return m_player.isPlaying(); }

private:
    Player m_player;
};

} // namespace velisto
