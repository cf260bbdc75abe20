/*
 * Reads single pictures from a film and encodes them as JPEG, scaled down where needed. A film
 * that cannot be opened gives an empty list.
 */
#include "ai/FrameGrabber.h"

#include "platform/media/VideoReader.h"

#include <QBuffer>

namespace velisto::FrameGrabber {

namespace {

constexpr int jpegQuality = 70;

/// Empty after a failure.
QByteArray stillOf(const VideoFrame& frame, int maxSize)
{
    // Bounding by the frame's own size prevents enlarging: 1920 x 1080 with a limit of 960 becomes
    // 960 x 540, while 640 x 480 stays.
    const QSize size = frame.size().scaled(frame.size().boundedTo({maxSize, maxSize}), Qt::KeepAspectRatio);
    QBuffer jpeg;
    return frame.toImage(size).save(&jpeg, "JPEG", jpegQuality) ? jpeg.data() : QByteArray();
}

} // namespace

QList<QByteArray> frames(const QString& film, const QList<double>& times, int maxSize, const std::stop_token& stop)
{
    if (times.isEmpty())
        return {};
    const auto info = MediaInfo::read(film);
    const auto reader = VideoReader::open(film);
    if (!info || !reader)
        return {};

    QList<QByteArray> stills;
    for (const double time : times) {
        // Written as a negation so that NaN is skipped too. After a stop, the stills taken so far
        // are still returned.
        if (!(time <= info->duration) || stop.stop_requested())
            continue;
        if (const auto picture = (*reader)->pictureAt(time, stop))
            stills.append(stillOf(picture->frame, maxSize));
    }
    stills.removeAll(QByteArray());
    return stills;
}

} // namespace velisto::FrameGrabber
