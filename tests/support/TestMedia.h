#pragma once

#include "support/Sound.h"

#include <QImage>
#include <QJsonObject>
#include <QStringList>

/// Making films with the ffmpeg tool and measuring them with it. Everything throws when the tool fails.
namespace velisto::media {

/// Seen upright, the upper half of each frame shows its number as bars, and the lower half is of one colour.
struct Film {
    double seconds = 2;
    QSize size{320, 180}; ///< Upright.
    QString frameRate = "30";
    QRgb colour = qRgb(200, 60, 40);
    double hertz = 440;    ///< Its sound is a tone of amplitude 0.25 on both channels; 0 for no sound track.
    bool isTurned = false; ///< Stored on its side, as telephones do it.
    QString filter;        ///< Applied last, as in "setsar=2".
    QStringList codecs{"-c:v", "libx264", "-preset", "veryfast", "-g", "30"};
};

/// The container follows from the extension. Both make the folders above the file and return its path.
QString writeFilm(const QString& path, const Film& film = {});
/// Mono samples at 48 kHz in any format that the extension, and `options` such as {"-ar", "44100"}, ask for.
QString writeSound(const QString& path, std::span<const float> samples, const QStringList& options = {});

/// Reads a picture of a `Film` at any size. -1 for a null image.
int frameNumberOf(const QImage& picture);
QColor colourOf(const QImage& picture);

/// The largest difference in red, green, blue or alpha.
int distance(const QColor& first, const QColor& second);

/// The first frame from `time` on, upright and with its transparency.
QImage pictureOf(const QString& path, double time);

/// The first channel at 48 kHz.
sound::Samples soundOf(const QString& path);

double durationOf(const QString& path);

/// What ffprobe says of the first track of a kind ("v" or "a"): "codec_name", "width", … Empty if there is none.
QJsonObject trackOf(const QString& path, const QString& kind);

} // namespace velisto::media
