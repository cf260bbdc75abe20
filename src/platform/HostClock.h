#pragma once

#include <chrono>

namespace velisto {

/// A moment on the machine's monotonic clock. It stamps sound, camera frames and ticks. Film time is a plain `double`
/// of seconds, so the two cannot be mistaken for each other.
using Seconds = std::chrono::duration<double>;
using HostTime = std::chrono::time_point<std::chrono::steady_clock, Seconds>;

/// The machine's clock; tests put one in its place that they move by hand. May be read from any thread.
class HostClock {
public:
    virtual ~HostClock() = default;
    virtual HostTime now() const { return std::chrono::steady_clock::now(); }
};

} // namespace velisto
