#pragma once

#include "platform/camera/CameraSource.h"
#include "platform/media/VideoFrame.h"

#include <stop_token>

namespace velisto {

/// A camera picture and the moment at which it was taken.
struct Shot {
    VideoFrame frame;
    HostTime time;
};

/// An open camera. For one worker thread.
class CameraInput {
public:
    static Result<CameraInput> open(const CameraSource& source, const HostClock& clock);

    /// Waits for the next picture. Nothing when stopped, or when the camera has failed or stays silent for seconds.
    std::optional<Shot> next(const std::stop_token& stop);

private:
    CameraInput(FormatHandle format, CodecHandle decoder, const HostClock& clock);

    void decode(const AVPacket& packet);

    FormatHandle m_format;
    CodecHandle m_decoder;
    const HostClock& m_clock;
};

} // namespace velisto
