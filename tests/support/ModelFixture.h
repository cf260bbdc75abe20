#pragma once

#include "model/PrompterModel.h"
#include "platform/audio/SilentSpeaker.h"
#include "support/FakeMicrophones.h"
#include "support/MemorySecretStore.h"
#include "support/ScriptedCamera.h"
#include "support/ScriptedPanels.h"
#include "support/Speech.h"
#include "support/Support.h"

namespace velisto {

/// The pieces of the machine that a test wants real, in place of their stand-ins.
struct RealParts {
    const HostClock* hostClock = nullptr;
    Speaker* speaker = nullptr;
    SpeechRecognizer* speech = nullptr;
    Microphones* microphones = nullptr;
    MusicServices musicServices{.fal = {}, .elevenLabs = {}}; ///< Nowhere, until a test names its loopback servers.
};

/// A model on stand-ins, with settings of its own. Time stands still until `advance` moves it.
class ModelRig {
public:
    explicit ModelRig(const RealParts& real = {});

    /// Another model on these makes a second run of the program.
    Platform platform();

    /// Moves the host clock in steps of one frame, with a tick after each. A running microphone hears a
    /// constant `level` meanwhile.
    void advance(double seconds, float level = 0.25F) { advance(model, seconds, level); }
    /// The same for another run.
    void advance(PrompterModel& ticked, double seconds, float level = 0.25F);

    /// Makes a project folder below `folder` with this script (if it has sections), and opens it.
    QString openProjectWith(const Script& script, const QString& name = "Projekt");

    const RealParts real;
    const TestFolder folder;
    SettingsStore store{folder / "velisto.conf"};
    ManualClock hostClock;
    SilentSpeaker speaker{real.hostClock ? *real.hostClock : hostClock};
    ScriptedRecognizer speech;
    ScriptedPanels panels;
    MemorySecretStore secrets;
    FakeMicrophones microphones;
    ScriptedCamera camera;
    PrompterModel model{store, platform()};
};

class ModelFixture : public testing::Test, public ModelRig {
public:
    using ModelRig::ModelRig;
};

/// "Anfang" from 1 to 5 s, "Mitte" from 6 to 10 s and "Schluss" from 12 to 16 s.
Script sampleScript();

} // namespace velisto
