#pragma once

#include "base/Files.h"
#include "platform/camera/Camera.h"
#include "support/Support.h"

namespace velisto {

/// A camera that only notes what it is asked; the test gives the answers, by emitting its signals.
class ScriptedCamera : public Camera {
public:
    QList<CameraDevice> devices() const override { return plugged; }
    void open(const QString& deviceID) override { openDevice = deviceID; }
    void close() override { openDevice.reset(); }
    QImage picture() const override { return livePicture; }

    void startMovie(const OwnFolders&, const QString& path, const QString& microphoneID) override
    {
        movie = path;
        microphone = microphoneID;
        stopped = false;
    }

    void stopMovie() override { stopped = true; }

    void awaitMovie() override
    {
        if (!movie.isEmpty())
            finishMovie();
    }

    /// Without an error, it leaves an empty file for the movie.
    void finishMovie(const std::optional<Error>& error = {})
    {
        const QString path = std::exchange(movie, {});
        if (!error) {
            EXPECT_TRUE(succeeded(writeFile(OwnFolders{}, path, "")));
        }
        emit movieFinished(error);
    }

    QList<CameraDevice> plugged;
    QImage livePicture;

    std::optional<QString> openDevice;
    QString movie; ///< Empty while none is being written.
    QString microphone;
    bool stopped = false;
};

} // namespace velisto
