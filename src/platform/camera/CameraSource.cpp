/*
 * Cameras are found by asking the kernel's video nodes what they can do, and the chosen one is
 * described in the terms FFmpeg needs to open it. Listing filters the nodes and gives each a
 * lasting id where udev offers one; finding matches such an id, opens the device to learn whether
 * it may be used, and picks a mode. A filter graph from the environment bypasses the hardware in
 * both. Nothing is cached, so each call sees the devices as they are at that moment.
 */
#include "platform/camera/CameraSource.h"

#include "base/Paths.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velisto {

namespace {

constexpr QSize largestPicture(1920, 1080);
constexpr double wantedRate = 30;
// Rates from here up count as equally fluent when modes are compared, so that size decides between
// them.
constexpr double fluentRate = 24;

constexpr auto compressedFormat = "mjpeg";
// Pairs the kernel's pixel codes with FFmpeg's names. Modes in other formats are never offered to
// the choice.
constexpr std::pair<uint32_t, const char*> knownFormats[] = {
    {V4L2_PIX_FMT_YUYV, "yuyv422"},   {V4L2_PIX_FMT_UYVY, "uyvy422"},         {V4L2_PIX_FMT_NV12, "nv12"},
    {V4L2_PIX_FMT_YUV420, "yuv420p"}, {V4L2_PIX_FMT_MJPEG, compressedFormat},
};

QString filterGraph()
{
    return qEnvironmentVariable("VELISTO_CAMERA");
}

class DeviceNode {
public:
    // The members are initialised in the order of their declaration, so `errno` is read directly
    // after the open that set it.
    explicit DeviceNode(const QString& path)
        : m_descriptor(::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC))
        , m_error(m_descriptor < 0 ? errno : 0)
    {}
    ~DeviceNode()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Q_DISABLE_COPY_MOVE(DeviceNode)

    /// The `errno` of opening it, or 0.
    int error() const { return m_error; }

    bool capturesVideo() const
    {
        // `device_caps` describes this node alone, while `capabilities` covers all nodes of the
        // device and would let a metadata node pass.
        v4l2_capability capability{};
        return ask(VIDIOC_QUERYCAP, capability) && (capability.device_caps & V4L2_CAP_VIDEO_CAPTURE) != 0;
    }

    /// None for a device that has ranges in place of a list.
    QList<CameraMode> modes() const
    {
        QList<CameraMode> modes;
        for (const auto& [code, name] : knownFormats) {
            v4l2_frmsizeenum size{.pixel_format = code};
            // The driver refuses the first index past its list, which ends the loop. A size whose
            // rates are not listed singly adds no mode.
            for (; ask(VIDIOC_ENUM_FRAMESIZES, size) && size.type == V4L2_FRMSIZE_TYPE_DISCRETE; ++size.index) {
                const auto [width, height] = size.discrete;
                for (const double rate : rates({.pixel_format = code, .width = width, .height = height}))
                    modes.append({name, QSize(static_cast<int>(width), static_cast<int>(height)), rate});
            }
        }
        return modes;
    }

private:
    QList<double> rates(v4l2_frmivalenum query) const
    {
        QList<double> rates;
        // The driver gives the seconds per frame as a fraction, so it is inverted: 1/30 becomes
        // 30, and 1001/30000 about 29.97. A numerator of 0 would divide by zero and is skipped.
        for (; ask(VIDIOC_ENUM_FRAMEINTERVALS, query) && query.type == V4L2_FRMIVAL_TYPE_DISCRETE; ++query.index) {
            if (query.discrete.numerator > 0)
                rates.append(static_cast<double>(query.discrete.denominator) / query.discrete.numerator);
        }
        return rates;
    }

    bool ask(unsigned long request, auto& answer) const { return ::ioctl(m_descriptor, request, &answer) == 0; }

    int m_descriptor;
    int m_error;
};

// Read from sysfs, so it works even for a node that may not be opened. Empty when there is no such
// attribute.
QString attribute(const QString& node, const QString& name)
{
    QFile file("/sys/class/video4linux/" + fileNameOf(node) + '/' + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed() : QString();
}

/// A webcam has further nodes, for metadata. If it may not be asked, its first node is taken for the camera.
bool isCamera(const QString& node)
{
    const DeviceNode device(node);
    return device.error() == 0 ? device.capturesVideo() : attribute(node, "index") == "0";
}

/// Nodes are numbered in the order of plugging; udev's link is named after the camera itself.
QString lastingPath(const QString& node)
{
    // Qt counts links to device nodes as system files, so without `QDir::System` they would not be
    // listed.
    const QFileInfoList links = QDir("/dev/v4l/by-id").entryInfoList(QDir::System | QDir::Files);
    const auto link = std::ranges::find(links, node, &QFileInfo::symLinkTarget);
    return link == links.end() ? node : link->filePath();
}

Camera::Failure failureFor(int error)
{
    // Ordinary file permissions fail with EACCES. Every other error but EPERM, such as that of a
    // node that has just vanished, counts as a missing camera.
    if (error == EACCES)
        return Camera::Failure::notAllowed;
    return error == EPERM ? Camera::Failure::refused : Camera::Failure::missing;
}

} // namespace

std::optional<CameraMode> bestCameraMode(QList<CameraMode> modes)
{
    // Bounding leaves a size unchanged only if both sides fit: 2560x720 becomes 1920x720, differs
    // and is removed.
    modes.removeIf([](const CameraMode& mode) { return mode.size.boundedTo(largestPicture) != mode.size; });
    if (modes.isEmpty())
        return std::nullopt;
    // Tuples compare from left to right. 1080p at 5 frames a second scores 5 and loses to 720p at
    // 30, which scores 24; 1080p at 30 also scores 24 and wins by its area. At equal size 30 beats
    // 60, being nearer to the wanted rate, and last an uncompressed format beats MJPEG.
    return *std::ranges::max_element(modes, {}, [](const CameraMode& mode) {
        return std::tuple(std::min(mode.rate, fluentRate), mode.size.width() * mode.size.height(),
                          -std::abs(mode.rate - wantedRate), mode.format != compressedFormat);
    });
}

QList<CameraDevice> listCameras()
{
    if (!filterGraph().isEmpty())
        return {{"VELISTO_CAMERA", "Testbild"}};

    const QDir devices("/dev");
    QStringList names = devices.entryList({"video*"}, QDir::System);
    // Shorter names go first, so that video2 comes before video10. The order matters, because the
    // first camera is the fallback.
    std::ranges::sort(names, {}, [](const QString& name) { return std::pair(name.size(), name); });
    QList<CameraDevice> cameras;
    for (const QString& name : names) {
        const QString node = devices.filePath(name);
        if (isCamera(node))
            cameras.append({lastingPath(node), attribute(node, "name")});
    }
    return cameras;
}

tl::expected<CameraSource, Camera::Failure> findCamera(const QString& deviceID)
{
    if (!filterGraph().isEmpty())
        return CameraSource{"lavfi", filterGraph()};

    const QList<CameraDevice> cameras = listCameras();
    if (cameras.isEmpty())
        return tl::unexpected(Camera::Failure::missing);
    const auto chosen = std::ranges::find(cameras, deviceID, &CameraDevice::id);
    CameraSource source{"v4l2", chosen == cameras.end() ? cameras.first().id : chosen->id};

    // Opening the node here yields an `errno` that can be told apart as a `Failure`.
    const DeviceNode device(source.address);
    if (device.error() != 0)
        return tl::unexpected(failureFor(device.error()));
    // Without a listed mode the options stay empty, and the camera is opened without a requested
    // format, size or rate.
    if (const std::optional<CameraMode> mode = bestCameraMode(device.modes())) {
        source.options = {{"input_format", mode->format},
                          {"video_size", QString("%1x%2").arg(mode->size.width()).arg(mode->size.height())},
                          {"framerate", QString::number(mode->rate)}};
    }
    return source;
}

} // namespace velisto
