#pragma once

#include "support/LoopbackServer.h"

namespace velisto {

/// Plays a whole generation at fal for the model "fal-ai/elevenlabs/music": queued, running, completed. The piece
/// comes from another origin, as it does there.
class LoopbackFal : public LoopbackServer {
public:
    static constexpr auto submitPath = "/fal-ai/elevenlabs/music";

    explicit LoopbackFal(const QByteArray& wav = {})
    {
        on(submitPath,
           Reply::json({{"status_url", url("/status").toString()}, {"response_url", url("/result").toString()}}));
        on("/status", {Reply::json({{"status", "IN_QUEUE"}, {"queue_position", 0}}),
                       Reply::json({{"status", "IN_PROGRESS"}}), Reply::json({{"status", "COMPLETED"}})});
        on("/result", Reply::json({{"audio", QJsonObject{{"url", files.url("/stueck.wav").toString()}}}}));
        files.on("/stueck.wav", Reply::text(wav));
    }

    LoopbackServer files;
};

} // namespace velisto
