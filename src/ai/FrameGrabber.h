#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stop_token>

namespace velisto::FrameGrabber {

/// Upright JPEG stills of a film at `times`, in their order and at most `maxSize` pixels on the longer side. A still
/// that cannot be had is left out without a word. Waits for the decoder, so it belongs on a worker.
QList<QByteArray> frames(const QString& film, const QList<double>& times, int maxSize,
                         const std::stop_token& stop = {});

} // namespace velisto::FrameGrabber
