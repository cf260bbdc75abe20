#pragma once

#include "support/ModelFixture.h"
#include "support/Sound.h"

namespace velisto {

/// A project with the sample script, to record into and to listen to.
class ListeningFixture : public ModelFixture {
public:
    static constexpr auto olderTake = "Take 2025-03-14 09-26-50.wav";
    static constexpr auto newerTake = "Take 2025-03-14 10-00-00.wav";
    static constexpr double olderHertz = 300;
    static constexpr double newerHertz = 700;

    /// The older take covers the first two sections, the newer one only the first.
    void writeTakes() const
    {
        sound::write(recordings + '/' + olderTake, sound::tone(11, olderHertz, 0.25F));
        sound::write(recordings + '/' + newerTake, sound::tone(5.8, newerHertz, 0.25F));
    }

    /// Waits for the assembly or export that has been set off, and for those that follow from it.
    [[nodiscard]] bool finished()
    {
        return waitUntil([this] {
            settle();
            return !fassung.working();
        });
    }

    [[nodiscard]] bool listen()
    {
        model.listening = true;
        return finished() && model.listening();
    }

    [[nodiscard]] bool attachFilm(const QString& film)
    {
        model.attachVideo(film);
        return waitUntil([this] { return model.videoDuration() > 0; });
    }

    const QString project = openProjectWith(sampleScript());
    const QString recordings = project + "/Aufnahmen";
    FassungModel& fassung = model.fassung;
};

} // namespace velisto
