#pragma once

#include "platform/media/Handles.h"
#include "platform/media/MediaInfo.h"

#include <QTransform>

namespace velisto {

/// An open film or sound file: its tracks, its packets, and the film time of their time stamps.
/// It goes on reading the same file when that is renamed, replaced or removed.
class MediaFile {
public:
    enum class Track { picture, sound };

    /// Only regular files are opened, and nothing in them can lead to the network.
    static Result<MediaFile> open(const QString& path);

    /// Each null if the file has no such track.
    AVStream* picture() const { return m_picture; }
    AVStream* sound() const { return m_sound; }

    /// Each only for a file with a picture.
    PictureFormat pictureFormat() const;
    QTransform uprightTransform() const;

    /// Reads through a file that does not state it.
    double measureDuration();

    /// Whether its container states when each picture is shown, and not merely their order.
    bool hasExactStamps() const;

    double timeOf(qint64 stamp, const AVStream& stream) const;
    qint64 stampOf(double time, const AVStream& stream) const;

    /// From now on `nextPacket` gives only this track. Fails if the file has none.
    Result<AVStream*> select(Track track);

    /// Null at the end.
    Result<PacketHandle> nextPacket();

    /// Goes to a key frame of the selected track, at or before `time` as far as the container knows.
    Result<void> seek(double time);

private:
    MediaFile(QByteArray address, FileHandle file);

    /// Reads the file's head and leaves it before the first packet.
    Result<void> start();

    QByteArray m_address;
    FileHandle m_file;
    FormatHandle m_format;
    AVStream* m_picture = nullptr;
    AVStream* m_sound = nullptr;
    std::optional<Track> m_selected;
    double m_origin = 0; ///< The time stamp, in seconds, of film time 0.
};

} // namespace velisto
