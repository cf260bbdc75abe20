#pragma once

#include "base/Setting.h"
#include "platform/camera/Camera.h"
#include "recording/CameraSync.h"
#include "recording/HeadLayout.h"

#include <functional>
#include <optional>

namespace velisto {

/// Accompanies every audio take with a movie of the speaker and its timing sidecar. It never holds a take up:
/// whatever fails here is shown as a notice, and the take goes on without a picture.
class CameraRecorder : public Observable {
public:
    enum class State {
        off,
        waitingForPermission, ///< The system has been asked for the device and has not answered yet.
        preview,              ///< The camera stays open between takes.
        recording,            ///< Until the movie is finished, even if the camera is closed by then.
    };

    CameraRecorder(SettingsStore& store, Camera& camera);
    ~CameraRecorder() override;

    Setting<bool> enabled;
    Setting<QString> deviceID; ///< Empty for the default camera.
    Setting<HeadLayout> head;

    Property<QList<CameraDevice>> devices{this};
    Property<State> state{this, State::off};
    Property<bool> denied{this};
    /// A movie was requested and has neither started nor been given up. The film waits for that.
    Property<bool> starting{this};

    /// A requested movie has started or has been given up.
    std::function<void()> onRecording = [] {};
    std::function<void(const QString&)> show = [](const QString&) {}; ///< A failure.
    std::function<void(const QString&)> showSuccess = [](const QString&) {};
    /// The microphone whose sound goes into the movie.
    std::function<QString()> audioUID = [] { return QString(); };

    /// For the live picture.
    const Camera& camera() const { return m_camera; }

    void refreshDevices();

    /// Opens the camera unless it is open.
    void startPreview();

    /// Requests a movie in `folder`. It starts once the camera is open and the movie before it is finished.
    void startRecording(const OwnFolders& own, const QString& folder);

    /// Ends the movie, or withdraws the request for one.
    void stopRecording();

    /// Like `stopRecording`, and returns when the movie and its sidecar are on the disk.
    void finishRecording();

    /// Ends the movie and closes the camera.
    void shutDown();

    /// For every tick of the film clock.
    void update(double filmTime, bool playing, HostTime now);

private:
    struct Movie {
        enum class Phase { running, stopped, cutShort };

        QString path;
        Phase phase = Phase::running;
        std::optional<HostTime> origin;
        QList<CameraSync::Sample> samples;
    };

    void deviceChosen();
    void cameraOpened();
    void cameraFailed(Camera::Failure failure);
    void startRequestedMovie();
    void stopMovie();
    void endRequest();
    void movieStarted(HostTime origin);
    void movieFinished(const std::optional<Error>& error);
    void saveSidecar(const Movie& movie);
    void setDeviceState(State deviceState);

    Camera& m_camera;
    State m_deviceState = State::off; ///< What `state` is while no movie runs.
    QString m_folder;
    OwnFolders m_own; ///< Of the project that `m_folder` belongs to.
    std::optional<Movie> m_movie;
};

} // namespace velisto
