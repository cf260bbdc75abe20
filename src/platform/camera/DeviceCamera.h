#pragma once

#include "base/Job.h"
#include "platform/audio/Microphones.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraFootage.h"

#include <QFileSystemWatcher>
#include <QTimer>

#include <mutex>

namespace velisto {

/// The real cameras (see `listCameras`). One worker reads the device and another encodes the movie, so that a slow
/// disk never costs the live picture.
class DeviceCamera : public Camera {
public:
    DeviceCamera(Microphones& microphones, const HostClock& clock);
    ~DeviceCamera() override;

    QList<CameraDevice> devices() const override { return listCameras(); }
    void open(const QString& deviceID) override;
    void close() override;
    QImage picture() const override;
    void startMovie(const OwnFolders& own, const QString& path, const QString& microphoneID) override;
    void stopMovie() override;
    void awaitMovie() override { m_writing.finish(); }

private:
    /// On the worker, until the camera fails or is closed.
    Failure capture(const QString& deviceID, const std::function<void()>& onPicture, const std::stop_token& stop);
    void showPicture();

    Microphones& m_microphones;
    const HostClock& m_clock;
    QFileSystemWatcher m_deviceFolder;
    QTimer m_plugging;
    bool m_isOpen = false;

    mutable std::mutex m_pictureMutex;
    QImage m_picture;

    ShotQueue m_shots;
    AudioInbox m_sound;
    std::unique_ptr<MicCapture> m_microphone;

    Job m_capturing;
    Job m_writing{Job::Policy::queued};
};

} // namespace velisto
