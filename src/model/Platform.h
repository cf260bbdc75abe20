#pragma once

#include "music/MusicServices.h"

namespace velisto {

class Camera;
class HostClock;
class Microphones;
class Panels;
class SecretStore;
class Speaker;
class SpeechRecognizer;

/// The pieces of the machine for which tests have a stand-in. All of them outlive the model.
struct Platform {
    const HostClock& hostClock;
    Speaker& speaker;
    SpeechRecognizer& speech;
    Panels& panels;
    SecretStore& secrets;
    Microphones& microphones;
    Camera& camera;
    MusicServices musicServices;
};

} // namespace velisto
