#pragma once

#include "platform/audio/PulseSpeaker.h"
#include "platform/media/Player.h"
#include "support/Services.h"
#include "support/TestMedia.h"

#include <QEventLoop>

// What the benchmarks of playing and exporting share.
namespace velisto::bench {

constexpr int frameRate = 30;
constexpr QSize fullHd{1920, 1080};

/// Grain gives it the bit rate of a camera's film, about 10 Mbit/s.
inline QString writeHdFilm(const TestFolder& folder, double seconds, int keyFrameDistance)
{
    return media::writeFilm(folder / "film.mp4",
                            {.seconds = seconds,
                             .size = fullHd,
                             .filter = "noise=c0s=12:c0f=t",
                             .codecs = {"-c:v", "libx264", "-preset", "veryfast", "-b:v", "10M", "-sc_threshold", "0",
                                        "-g", QString::number(keyFrameDistance)}});
}

inline void awaitSignal(const Player& player, void (Player::*signal)())
{
    QEventLoop loop;
    QObject::connect(&player, signal, &loop, &QEventLoop::quit);
    loop.exec();
}

/// A player on a real sound server that shows the first picture of a file or a composition at full size.
struct Screening {
    explicit Screening(const auto& film)
    {
        player.watch(&viewer, fullHd);
        player.load(film);
        awaitSignal(player, &Player::pictureChanged);
    }

    PrivateSoundServer server;
    PulseSpeaker speaker;
    Player player{speaker};
    QObject viewer;
};

} // namespace velisto::bench
