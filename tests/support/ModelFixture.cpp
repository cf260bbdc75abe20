#include "support/ModelFixture.h"

#include "base/Json.h"
#include "base/Numbers.h"

#include <QDir>

namespace velisto {

ModelRig::ModelRig(const RealParts& real)
    : real(real)
{}

Platform ModelRig::platform()
{
    return {
        .hostClock = real.hostClock ? *real.hostClock : hostClock,
        .speaker = real.speaker ? *real.speaker : speaker,
        .speech = real.speech ? *real.speech : speech,
        .panels = panels,
        .secrets = secrets,
        .microphones = real.microphones ? *real.microphones : microphones,
        .camera = camera,
        .musicServices = real.musicServices,
    };
}

void ModelRig::advance(PrompterModel& ticked, double seconds, float level)
{
    constexpr double frame = 1.0 / 64; // Adds up without rounding errors.
    // The last step may be shorter than a frame: 0.02 s becomes steps of 0.015625 and 0.004375 s.
    for (double left = seconds; left > 0; left -= frame) {
        const double step = std::min(left, frame);
        // The samples are handed over before the clock moves, so they carry the time at which the
        // step begins. At a rate of 48000, a full frame is 750 samples.
        microphones.hear(std::vector<float>(rounded<size_t>(step * microphones.sampleRate), level), hostClock.now());
        hostClock.advance(step);
        ticked.tick();
    }
}

QString ModelRig::openProjectWith(const Script& script, const QString& name)
{
    QDir().mkpath(folder / name);
    // The script has to be in place before the project is opened. An empty one writes nothing, so
    // a file from an earlier call with the same name stays.
    if (!script.isEmpty())
        folder.write(name + "/sprechertext.json", compactJson(listToJson(script)));
    model.openProject(folder / name);
    return folder / name;
}

Script sampleScript()
{
    return {{"Anfang", 1, 5, "Am Hafen beginnt der Tag vor der Sonne."},
            {"Mitte", 6, 10, "Die Kräne heben, was die Nacht gebracht hat.", {"ruhig"}},
            {"Schluss", 12, 16, "Am Abend wird das Wasser wieder still."}};
}

} // namespace velisto
