/*
 * Ties movies to takes through a request, `starting`, that may have to wait. `startRequestedMovie`
 * is tried when the request is made, when the camera opens and after an earlier movie has
 * finished. `m_movie` lasts from the start order until `movieFinished`, even while stopping, so
 * there is one movie at a time. `m_deviceState` follows the camera, while `state` shows a started
 * movie in preference to it.
 */
#include "recording/CameraRecorder.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "core/Snapshot.h"
#include "platform/desktop/Wording.h"
#include "recording/CameraTake.h"

namespace velisto {

namespace {

QString noticeFor(Camera::Failure failure)
{
    switch (failure) {
    case Camera::Failure::notAllowed:
        return localWording(
            "Kein Zugriff auf die Kamera. Erlaube sie unter Datenschutz & Sicherheit. Die Tonaufnahme läuft ohne Bild.");
    case Camera::Failure::refused:
        return "Kein Zugriff auf die Kamera. Die Tonaufnahme läuft ohne Bild.";
    case Camera::Failure::lost:
        return "Die Kamera liefert kein Bild mehr. Die Tonaufnahme läuft ohne Bild.";
    case Camera::Failure::missing:
        break;
    }
    return "Keine Kamera gefunden. Die Tonaufnahme läuft ohne Bild.";
}

} // namespace

CameraRecorder::CameraRecorder(SettingsStore& store, Camera& camera)
    : enabled(this, store, "camera.enabled", false,
              [this] {
                  // Switching on opens nothing by itself; only switching off acts at once.
                  if (!enabled())
                      shutDown();
              })
    , deviceID(this, store, "camera.deviceID", {}, [this] { deviceChosen(); })
    , head(this, store, "camera.head")
    , m_camera(camera)
{
    connect(&camera, &Camera::devicesChanged, this, &CameraRecorder::refreshDevices);
    connect(&camera, &Camera::opened, this, &CameraRecorder::cameraOpened);
    connect(&camera, &Camera::failed, this, &CameraRecorder::cameraFailed);
    connect(&camera, &Camera::movieStarted, this, &CameraRecorder::movieStarted);
    connect(&camera, &Camera::movieFinished, this, &CameraRecorder::movieFinished);
    refreshDevices();
}

CameraRecorder::~CameraRecorder()
{
    show = showSuccess = [](const QString&) {}; // Whoever shows notices may be gone already.
    // The movie must be complete before the camera closes.
    finishRecording();
    m_camera.close();
}

void CameraRecorder::refreshDevices()
{
    if (!Snapshot::folder())
        devices = m_camera.devices();
}

void CameraRecorder::startPreview()
{
    if (m_deviceState != State::off)
        return;
    setDeviceState(State::waitingForPermission);
    m_camera.open(deviceID());
}

void CameraRecorder::startRecording(const OwnFolders& own, const QString& folder)
{
    stopMovie();
    m_own = own;
    m_folder = folder;
    // Must be set before the two calls below, since a movie starts only for an open request. With
    // the camera already in preview it starts right here, otherwise from `cameraOpened`.
    starting = true;
    startPreview();
    startRequestedMovie();
}

void CameraRecorder::stopRecording()
{
    // Withdrawn first, so that the end of the movie does not start another. `onRecording` is not
    // called for a withdrawn request.
    starting = false;
    stopMovie();
}

void CameraRecorder::finishRecording()
{
    stopRecording();
    m_camera.awaitMovie();
}

void CameraRecorder::shutDown()
{
    stopMovie();
    m_camera.close();
    setDeviceState(State::off);
    // A request still waiting is given up, so that the film does not wait for a closed camera.
    endRequest();
}

void CameraRecorder::update(double filmTime, bool playing, HostTime now)
{
    // Samples are measured from the movie's origin, so there are none before it is known, nor
    // after a stop.
    if (!m_movie || !m_movie->origin || m_movie->phase != Movie::Phase::running)
        return;
    QList<CameraSync::Sample>& samples = m_movie->samples;
    // After a start or a jump the film stands for some ticks until its sound flows. A run keeps the offset of its first
    // sample, so that must be the last of them.
    if (!samples.isEmpty() && samples.last().playing == playing && samples.last().film == filmTime)
        samples.removeLast();
    // Playing ticks at 1.00, 1.02 and 1.04 seconds that all see film time 5.0 leave only the one
    // at 1.04; the next, with 5.02, is added after it.
    samples.append({(now - *m_movie->origin).count(), filmTime, playing});
}

void CameraRecorder::deviceChosen()
{
    // A running movie is not interrupted by a new choice, and a closed camera stays closed.
    if (state() == State::off || state() == State::recording)
        return;
    shutDown();
    startPreview();
}

void CameraRecorder::cameraOpened()
{
    denied = false;
    setDeviceState(State::preview);
    startRequestedMovie();
}

void CameraRecorder::cameraFailed(Camera::Failure failure)
{
    denied = failure == Camera::Failure::notAllowed || failure == Camera::Failure::refused;
    // Marked before the movie's end is reported, so that `movieFinished` neither announces a
    // success over the failure notice nor takes an open request for this movie's.
    if (m_movie)
        m_movie->phase = Movie::Phase::cutShort;
    setDeviceState(State::off);
    show(noticeFor(failure));
    endRequest();
}

void CameraRecorder::startRequestedMovie()
{
    // Callers need not check anything: without a request, an open camera or a free `m_movie`,
    // nothing happens and the request stays open.
    if (!starting() || m_deviceState != State::preview || m_movie)
        return;
    if (const Result<void> made = makeFolder(
            m_own, m_folder, [](const Error&) { return Error{"Ordner für die Kamera ließ sich nicht anlegen."}; });
        !made) {
        show(made.error().description);
        endRequest();
        return;
    }
    // Set before the camera gets the order, because `movieStarted` and `movieFinished` rely on it.
    m_movie = Movie{freePath(m_folder, CameraTake::namePrefix + timeStamp(QDateTime::currentDateTime()), "mov")};
    m_camera.startMovie(m_own, m_movie->path, audioUID());
}

void CameraRecorder::stopMovie()
{
    if (!m_movie || m_movie->phase != Movie::Phase::running)
        return;
    // `m_movie` stays until the camera reports the end; the changed phase makes a second stop do
    // nothing.
    m_movie->phase = Movie::Phase::stopped;
    m_camera.stopMovie();
}

void CameraRecorder::endRequest()
{
    if (!starting())
        return;
    // Cleared before the callback, which thus finds the request settled and runs at most once for
    // it.
    starting = false;
    onRecording();
}

void CameraRecorder::movieStarted(HostTime origin)
{
    m_movie->origin = origin;
    state = State::recording;
    // Once a movie has been stopped, a request can only be the next take's.
    if (m_movie->phase == Movie::Phase::running)
        endRequest();
}

void CameraRecorder::movieFinished(const std::optional<Error>& error)
{
    // Taken out first, so that the next movie can start at the end of this method.
    const Movie movie = *std::exchange(m_movie, std::nullopt);
    state = m_deviceState;
    if (!error)
        saveSidecar(movie);
    else if (*error != Error::cancelled())
        show("Kameraaufnahme fehlgeschlagen: " + error->description);

    // A movie that nobody stopped ended by itself; if its request is still open, it never started,
    // and it is given up rather than retried. After a stop, an open request belongs to the next
    // take.
    if (movie.phase == Movie::Phase::running)
        endRequest();
    else
        startRequestedMovie();
}

void CameraRecorder::saveSidecar(const Movie& movie)
{
    const CameraTake take{fileNameOf(movie.path), CameraSync::runs(movie.samples), QDateTime::currentDateTime()};
    if (const Result<void> saved = take.save(m_own, movie.path); !saved)
        show("Kamera-Zeiten ließen sich nicht speichern: " + saved.error().description);
    else if (movie.phase != Movie::Phase::cutShort) // The speaker must get to read why it ended.
        showSuccess("Kamera gespeichert: " + take.video);
}

void CameraRecorder::setDeviceState(State deviceState)
{
    m_deviceState = deviceState;
    // A camera that closes during a movie is noted above, but `state` stays at recording until
    // `movieFinished` copies the noted value.
    if (!m_movie || !m_movie->origin)
        state = deviceState;
}

} // namespace velisto
