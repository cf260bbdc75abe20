#pragma once

#include "base/Result.h"

#include <QSize>

#include <optional>

namespace velisto {

struct PictureFormat {
    QSize size;            ///< Upright and in square pixels.
    double frameRate = 30; ///< The mean, where it varies.

    double aspect() const { return static_cast<double>(size.width()) / size.height(); }
    /// With each odd side one larger, as encoders need it.
    QSize evenSize() const { return {size.width() + size.width() % 2, size.height() + size.height() % 2}; }

    bool operator==(const PictureFormat&) const = default;
};

/// What a film or sound file holds. Of several tracks of a kind only the first counts, and cover art is no picture.
struct MediaInfo {
    /// What claims to be longer than a week is damaged.
    static constexpr double longestDuration = 7 * 24 * 3600;

    double duration = 0; ///< Finite and not negative.
    std::optional<PictureFormat> picture;
    bool hasSound = false;

    /// Waits for the disk. A file with neither picture nor sound is an error.
    static Result<MediaInfo> read(const QString& path);

    bool operator==(const MediaInfo&) const = default;
};

namespace MediaError {

inline Error noPicture()
{
    return {"Die Datei hat kein Bild."};
}

inline Error noSound()
{
    return {"Die Datei hat keinen Ton."};
}

inline Error unusablePicture()
{
    return {"Ein Bild ließ sich nicht umrechnen."};
}

} // namespace MediaError

} // namespace velisto
