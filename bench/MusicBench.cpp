/*
 * Measures how soon a new music volume is heard while a ten-minute project plays, and how much
 * playing position the changes cost. A private sound server carries the playback, and Ear records
 * its monitor and waits for a peak within the band of the new level. The faint take barely adds to
 * the loud music, so the peak follows the music's volume.
 */
#include "bench/Bench.h"

#include "platform/audio/PulseSpeaker.h"
#include "support/ModelFixture.h"
#include "support/Services.h"
#include "support/Sound.h"

#include <QFileInfo>

namespace velisto::bench {
namespace {

// Ten seconds each: the last section runs from 591 to 599, within the take of 600 seconds.
constexpr int sectionCount = 60;
constexpr int rounds = 7;

/// Overhears the speaker.
class Ear {
public:
    Ear()
    {
        m_parec.launch("parec", {"-d", "speaker.monitor", "--format=float32le", "--channels=1", "--latency-msec=5"});
    }

    /// Returns when a stretch of sound arrives whose peak lies between the two.
    void awaitPeak(float low, float high)
    {
        // 240 mono samples, 960 bytes. Waiting for a whole stretch keeps a sample from being cut
        // in two.
        constexpr qint64 stretch = 240 * sizeof(float);
        const bool heard = waitUntil([&] {
            while (m_parec.bytesAvailable() >= stretch) {
                const QByteArray bytes = m_parec.read(stretch);
                const float peak = sound::peak({reinterpret_cast<const float*>(bytes.data()), stretch / sizeof(float)});
                // A stretch outside the band is read and dropped, so sound still queued from
                // before a change drains away here.
                if (peak > low && peak < high)
                    return true;
            }
            return false;
        });
        if (!heard)
            throw std::runtime_error("the level was never heard");
    }

private:
    Service m_parec;
};

const Benchmark level("music: a new level on a ten-minute project", [] {
    // Declared first and so destroyed last, after the speaker, the rig and the ear.
    const PrivateSoundServer server;
    const HostClock clock;
    PulseSpeaker speaker;
    ModelRig rig({.hostClock = &clock, .speaker = &speaker});
    PrompterModel& model = rig.model;

    const QString recordings = rig.folder / "Projekt/Aufnahmen";
    sound::write(recordings + "/Musik/Ton.wav", sound::tone(30, 1000, 0.8F));
    sound::write(recordings + "/Take 2026-01-01 10-00-00.wav", sound::tone(600, 220, 0.02F));
    rig.folder.write("Projekt/Aufnahmen/musik.json", R"({"file": "Ton.wav", "volume": 1, "under": 1})");
    Script script;
    for (int i = 0; i < sectionCount; ++i)
        script.append({QString("s%1").arg(i), i * 10 + 1.0, i * 10 + 9.0, "Text"});
    rig.openProjectWith(script);
    model.listening = true;
    if (!waitUntil([&] { return !model.fassung.working(); }))
        throw std::runtime_error("no assembly");
    const QDateTime assembled = QFileInfo(Fassung::voiceFile(recordings)).lastModified();

    Ear ear;
    model.seek(300);
    model.togglePlay();
    ear.awaitPeak(0.7F, 0.9F);
    // While playback runs undisturbed, position minus clock stays the same; what it has moved by
    // after the rounds is the position lost.
    const double lead = model.fassung.time() - clock.now().time_since_epoch().count();
    std::vector<double> delays;
    for (int round = 0; round < rounds; ++round) {
        // Even rounds go down to 0.25 and odd ones back to 1. With a tone of 0.8 the bands are 0.1
        // to 0.3 and 0.7 to 0.9; they don't overlap, so the old level can't pass for the new one.
        const float volume = round % 2 == 0 ? 0.25F : 1;
        delays.push_back(millisecondsFor([&] {
            model.fassung.saveBed([volume](MusicBed& bed) { bed.volume = volume; }, model);
            ear.awaitPeak(0.8F * volume - 0.1F, 0.8F * volume + 0.1F);
        }));
    }
    const double slip = model.fassung.time() - clock.now().time_since_epoch().count() - lead;

    reportAtMost("until it is heard", median(delays), 300, "ms");
    report("playing position lost over all changes", std::abs(slip) * 1000, "ms");
    reportAtMost("voice assembled again", QFileInfo(Fassung::voiceFile(recordings)).lastModified() != assembled, 0, "");
});

} // namespace
} // namespace velisto::bench
