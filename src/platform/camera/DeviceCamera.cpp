/*
 * Two jobs share the work: one reads the camera, keeps the newest live picture and pushes every
 * shot to the queue, the other pops the queue into a movie. The queue refuses shots while no movie
 * runs, so the reader need not know whether one does. Opening closes what was open before, and
 * closing also ends a running movie. The live picture is guarded by a mutex, as the reader
 * replaces it while others fetch it.
 */
#include "platform/camera/DeviceCamera.h"

namespace velisto {

namespace {

/// udev sets a new device's rights and links a moment after its node appears.
constexpr std::chrono::milliseconds pluggingDelay(500);
constexpr QSize largestLivePicture(960, 540);

QImage livePicture(const VideoFrame& frame)
{
    // Shrinks but never enlarges: 1920x1080 becomes 960x540, 1280x1024 becomes 675x540, and
    // 640x480 stays as it is.
    return frame.toImage(frame.size().scaled(largestLivePicture.boundedTo(frame.size()), Qt::KeepAspectRatio));
}

} // namespace

DeviceCamera::DeviceCamera(Microphones& microphones, const HostClock& clock)
    : m_microphones(microphones)
    , m_clock(clock)
    , m_deviceFolder(QStringList{"/dev"})
{
    m_plugging.setSingleShot(true);
    m_plugging.callOnTimeout(this, &Camera::devicesChanged);
    // Each change starts the timer afresh, so a burst of changes is reported once, 500 ms after
    // the last.
    connect(&m_deviceFolder, &QFileSystemWatcher::directoryChanged, this, [this] { m_plugging.start(pluggingDelay); });
}

DeviceCamera::~DeviceCamera()
{
    // A writer waiting in `pop` wakes only when a shot comes or the queue closes.
    m_shots.close();
}

void DeviceCamera::open(const QString& deviceID)
{
    close();
    m_capturing.start([this, deviceID, onPicture = m_capturing.relay([this] { showPicture(); })](
                          const std::stop_token& stop) { return capture(deviceID, onPicture, stop); },
                      [this](Failure failure) {
                          close();
                          emit failed(failure);
                      });
}

void DeviceCamera::close()
{
    m_capturing.cancel();
    m_isOpen = false;
    stopMovie();
}

QImage DeviceCamera::picture() const
{
    const std::scoped_lock lock(m_pictureMutex);
    return m_isOpen ? m_picture : QImage();
}

void DeviceCamera::startMovie(const OwnFolders& own, const QString& path, const QString& microphoneID)
{
    // Sound left over from an earlier take must go before the microphone starts to fill the inbox
    // again.
    m_sound.drain();
    // The take reports a microphone that fails; the movie is merely silent.
    if (m_microphones.access() == Microphones::Access::authorized) {
        if (auto microphone = m_microphones.capture(microphoneID, m_sound, [](const Error&) {}))
            m_microphone = std::move(*microphone);
    }
    // Must come before the writing job starts: on a closed, empty queue `pop` returns nothing at
    // once, and the movie would be cancelled.
    m_shots.open();

    // A rate of 0 makes the writer leave out the sound track.
    const CameraFootage footage{m_shots, m_sound, m_microphone ? m_microphone->sampleRate() : 0};
    const auto onStart = m_writing.relay([this](HostTime origin) { emit movieStarted(origin); });
    m_writing.start([footage, own, path, onStart](const std::stop_token&) { return footage.write(own, path, onStart); },
                    [this](const Result<void>& outcome) {
                        // Writing can also end by an error while the camera runs on. This releases
                        // the microphone and keeps further shots out of the queue.
                        stopMovie();
                        emit movieFinished(outcome ? std::nullopt : std::optional(outcome.error()));
                    });
}

void DeviceCamera::stopMovie()
{
    m_microphone.reset();
    m_shots.close();
}

Camera::Failure DeviceCamera::capture(const QString& deviceID, const std::function<void()>& onPicture,
                                      const std::stop_token& stop)
{
    const auto source = findCamera(deviceID);
    if (!source)
        return source.error();
    Result<CameraInput> input = CameraInput::open(*source, m_clock);
    if (!input)
        return Failure::missing;

    // A camera that never gave a picture counts as missing; after the first shot the same end
    // means that it was lost.
    Failure ending = Failure::missing;
    while (const std::optional<Shot> shot = input->next(stop)) {
        ending = Failure::lost;
        m_shots.push(*shot);
        // Scaling happens outside the lock, and the old image, swapped out, is released after it,
        // so `picture` is held up only for the swap.
        QImage picture = livePicture(shot->frame);
        {
            const std::scoped_lock lock(m_pictureMutex);
            m_picture.swap(picture);
        }
        onPicture();
    }
    return ending;
}

void DeviceCamera::showPicture()
{
    // The first picture after `open` is what announces the camera as opened.
    if (!std::exchange(m_isOpen, true))
        emit opened();
    emit pictureChanged();
}

} // namespace velisto
