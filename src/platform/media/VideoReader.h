#pragma once

#include "platform/media/Composition.h"
#include "platform/media/Decoder.h"

namespace velisto {

/// The pictures of a file, exact to the frame. The first one also shows before its time, and the last one for ever.
class VideoReader : public PictureReader {
public:
    static Result<std::unique_ptr<VideoReader>> open(const QString& path);
    explicit VideoReader(Decoder decoder);

    Result<Picture> pictureAt(double time, const std::stop_token& stop) override;

private:
    Result<void> moveTo(double time, bool mustSeek, const std::stop_token& stop);
    Result<void> step();

    Decoder m_decoder;
    Picture m_current;
    Decoder::Decoded m_next; ///< Only the next frame tells how long the current one lasts.
};

} // namespace velisto
