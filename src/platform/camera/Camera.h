#pragma once

#include "base/Files.h"
#include "base/Result.h"
#include "platform/HostClock.h"

#include <QImage>
#include <QList>
#include <QObject>

#include <optional>

namespace velisto {

struct CameraDevice {
    QString id; ///< Stays the same when the camera is plugged in again.
    QString name;

    bool operator==(const CameraDevice&) const = default;
};

/// The machine's cameras, of which one at a time is open, shows a live picture and writes movies.
/// For the main thread. Only `awaitMovie` waits; all other answers come later, as signals.
class Camera : public QObject {
    Q_OBJECT

public:
    enum class Failure {
        missing,    ///< There is no camera, or none that gives a picture.
        notAllowed, ///< The user lacks the rights to the device.
        refused,    ///< A sandbox or a security policy keeps this program from it.
        lost,       ///< It was open and has been unplugged or has fallen silent.
    };

    virtual QList<CameraDevice> devices() const = 0;

    /// Opens that camera, or the first if there is no such one. Answered by `opened` or `failed`.
    virtual void open(const QString& deviceID) = 0;

    /// Nothing more is heard of the device, but a movie is still finished.
    virtual void close() = 0;

    /// The newest live picture, not mirrored; null while no camera is open.
    virtual QImage picture() const = 0;

    /// Writes the open camera's pictures, with that microphone's sound if it gives any. One movie at a time.
    virtual void startMovie(const OwnFolders& own, const QString& path, const QString& microphoneID) = 0;
    virtual void stopMovie() = 0;

    /// Returns when a movie that was stopped has been reported as finished.
    virtual void awaitMovie() = 0;

signals:
    void devicesChanged();
    void opened();
    /// The camera is closed, and a movie ends with the pictures that it has.
    void failed(velisto::Camera::Failure failure);
    void pictureChanged();

    /// Time 0 of the movie shows the moment `origin`.
    void movieStarted(velisto::HostTime origin);
    /// Once for every `startMovie`. A movie that ended before its first picture is cancelled and leaves no file.
    void movieFinished(const std::optional<velisto::Error>& error);
};

} // namespace velisto
