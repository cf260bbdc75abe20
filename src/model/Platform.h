#pragma once

namespace velisto {

class HostClock;
class Microphones;
class Panels;
class SecretStore;
class Speaker;

/// The pieces of the machine for which tests have a stand-in. All of them outlive the model.
struct Platform {
    const HostClock& hostClock;
    Speaker& speaker;
    Panels& panels;
    SecretStore& secrets;
    Microphones& microphones;
};

} // namespace velisto
