#pragma once

#include <QUrl>

#include <chrono>

namespace velisto {

/// Where the music services are. It is no setting, because keys are sent there.
struct MusicServices {
    static constexpr auto falQueue = "https://queue.fal.run/";

    QUrl fal{falQueue};
    std::chrono::milliseconds falPollInterval = std::chrono::seconds(2);
    QUrl elevenLabs{"https://api.elevenlabs.io/v1/music"};
};

} // namespace velisto
