#pragma once

#include "platform/camera/Camera.h"

#include <QMap>
#include <QSize>

namespace velisto {

/// Where FFmpeg finds a camera.
struct CameraSource {
    QString format;
    QString address;
    QMap<QString, QString> options;
};

/// One of the ways in which a camera can deliver pictures.
struct CameraMode {
    QString format; ///< FFmpeg's name for the pixel format or the codec.
    QSize size;
    double rate = 0;

    bool operator==(const CameraMode&) const = default;
};

/// The largest picture up to 1080p among those that move fluently, as near to 30 frames a second as it comes.
std::optional<CameraMode> bestCameraMode(QList<CameraMode> modes);

// The cameras are the V4L2 devices. If the environment variable VELISTO_CAMERA is set, there is one camera in their
// place, which shows that FFmpeg filter graph: "testsrc2=s=1280x720:r=30,format=yuyv422,realtime".

QList<CameraDevice> listCameras();

/// That camera in its best mode, or the first if there is no such one. Talks to the device, so it may take a while.
tl::expected<CameraSource, Camera::Failure> findCamera(const QString& deviceID);

} // namespace velisto
