#pragma once

#include "platform/media/MediaInfo.h"
#include "platform/media/Resampler.h"
#include "platform/media/VideoFrame.h"

#include <variant>

namespace velisto {

/// Writes a movie with one picture track and at most one AAC track. For one thread at a time, which should supply
/// picture and sound at about the same pace. After a failure nothing more can be written.
class MovieWriter {
public:
    enum class Container { mp4, mov };

    enum class Codec {
        h264,       ///< For a finished film: close to the original, with the index at the front.
        h264Live,   ///< For a camera: keeps up on a busy machine, and is finished at once.
        proRes4444, ///< Keeps transparency. Only in `mov`.
    };

    struct Encoded {
        Codec codec = Codec::h264;
        PictureFormat format; ///< An odd side grows by one.
        VideoFrame model;     ///< The movie is tagged with this frame's colours, which all frames should share.
    };

    /// The track whose packets are taken over as they are, with its rotation.
    using Copied = const AVStream*;

    using Pictures = std::variant<Encoded, Copied>;

    struct Settings {
        Container container = Container::mp4;
        Pictures pictures;
        std::optional<SoundFormat> sound; ///< What `writeSound` is given; any rate will do.
    };

    static Result<MovieWriter> create(const QString& path, const Settings& settings);

    /// Players expect the track's codec in that container.
    static bool canCopy(const AVStream& pictures, Container container);

    /// Shows `frame` from `time` on. A frame that is not later than the one before is dropped.
    Result<void> writePicture(const VideoFrame& frame, double time);

    /// A packet of the copied track. `origin` is that track's time stamp of the movie's beginning.
    Result<void> copyPicture(AVPacket& packet, qint64 origin);

    /// Appends to the sound, which begins at 0.
    Result<void> writeSound(std::span<const float> samples);

    /// Without this the file cannot be played.
    Result<void> finish();

private:
    /// A track of the movie; without an encoder if it is copied.
    struct Track {
        AVStream* stream = nullptr;
        CodecHandle encoder;
    };

    explicit MovieWriter(FormatHandle format);

    Result<void> addPictures(const Encoded& pictures);
    Result<void> addPictures(Copied pictures);
    Result<void> addSound(SoundFormat format);
    Result<void> addTrack(Track& track, CodecHandle encoder);
    Result<void> begin(bool hasIndexAtFront);

    /// Encodes the waiting sound as long as there are at least `leastFrames` of it.
    Result<void> encodeSound(qint64 leastFrames);
    /// A null frame drains the encoder.
    Result<void> encode(const Track& track, const AVFrame* frame);

    FormatHandle m_format;

    Track m_pictures;
    Copied m_source = nullptr;
    std::optional<qint64> m_lastStamp;

    Track m_sound;
    std::optional<Resampler> m_resampler;
    std::vector<float> m_waitingSound;
    qint64 m_soundPosition = 0;
};

} // namespace velisto
