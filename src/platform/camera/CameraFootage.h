#pragma once

#include "platform/audio/AudioInbox.h"
#include "platform/camera/CameraInput.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace velisto {

/// Carries shots from the thread that reads the camera to the one that writes the movie.
class ShotQueue {
public:
    /// Empties it and lets shots in.
    void open();
    void close();

    /// Never waits: the shot is dropped while the queue is closed, or when the writer is a second behind.
    void push(const Shot& shot);

    /// Waits for a shot. Nothing once the queue is closed and empty.
    std::optional<Shot> pop();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Shot> m_shots;
    bool m_isOpen = false;
};

/// What camera and microphone deliver during one take.
struct CameraFootage {
    ShotQueue& shots;
    AudioInbox& sound;
    double sampleRate = 0; ///< 0 without a microphone.

    /// Writes it as H.264 in QuickTime until the shots end, each picture and sound at the time at which it was taken.
    /// `onStart` hears the moment of the first picture, which is the movie's time 0. Without one it is cancelled.
    Result<void> write(const OwnFolders& own, const QString& path, const std::function<void(HostTime)>& onStart) const;
};

} // namespace velisto
