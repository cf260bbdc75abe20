/*
 * Makes films and sounds with ffmpeg, and decodes files back into pictures, samples and
 * properties. Each frame of a film carries its own number, so a test can tell which frame it sees
 * after cutting or converting. What `pictureSource` draws, `frameNumberOf` and `colourOf` read
 * back, so the layout must change on both sides together.
 */
#include "support/TestMedia.h"

#include "base/Paths.h"
#include "support/Support.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace velisto::media {

namespace {

// One bit of the frame number per bar, which is enough for frames 0 to 65535.
constexpr int bars = 16;

QByteArray ffmpeg(const QStringList& arguments)
{
    // `-nostdin` keeps ffmpeg from reading the test's input, and `-y` lets it replace an existing
    // file instead of failing.
    return runTool("ffmpeg", QStringList{"-v", "error", "-nostdin", "-y"} + arguments);
}

QJsonObject ffprobe(const QStringList& arguments)
{
    return QJsonDocument::fromJson(runTool("ffprobe", QStringList{"-v", "error", "-of", "json"} + arguments)).object();
}

QString pictureSource(const Film& film)
{
    // The picture starts with one pixel per bar and two rows. In row 0, pixel X is white if bit X
    // of frame number N is set: frame 5 lights pixels 0 and 2. Row 1 has the film's colour. The
    // quotes protect the commas from the filter parser.
    const auto channel = [](int lower) { return QString("'if(Y,%1,255*mod(floor(N/pow(2,X)),2))'").arg(lower); };
    // The order matters: colours are converted while each pixel has its own, then enlarged without
    // smoothing, and only then reduced to yuv420p, so that neighbouring bars do not blend. Turning
    // comes after scaling, because the size is meant upright.
    QStringList filters{
        QString("color=s=%1x2:r=%2:d=%3").arg(bars).arg(film.frameRate).arg(film.seconds),
        "format=gbrp",
        "geq=i=nearest:r=" + channel(qRed(film.colour)) + ":g=" + channel(qGreen(film.colour))
            + ":b=" + channel(qBlue(film.colour)),
        "scale=out_color_matrix=bt709,format=yuv444p",
        QString("scale=%1:%2:flags=neighbor,setsar=1,format=yuv420p").arg(film.size.width()).arg(film.size.height()),
        film.isTurned ? "transpose=clock" : "",
        film.filter,
    };
    // An unused step would leave an empty filter between two commas, which ffmpeg rejects.
    filters.removeAll("");
    return filters.join(',');
}

} // namespace

QString writeFilm(const QString& path, const Film& film)
{
    QDir().mkpath(folderOf(path));
    QStringList arguments{"-f", "lavfi", "-i", pictureSource(film)};
    if (film.hertz > 0) {
        const QString tone =
            QString("aevalsrc=0.25*sin(2*PI*%1*t):c=stereo:s=48000:d=%2").arg(film.hertz).arg(film.seconds);
        arguments += {"-f", "lavfi", "-i", tone};
    }
    // Passing the frames through keeps ffmpeg from doubling or dropping any, so a frame's number
    // stays its position.
    arguments +=
        {"-fps_mode", "passthrough", "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709"};
    // ProRes takes its tags from the frames.
    arguments += {"-vf", "setparams=colorspace=bt709:color_primaries=bt709:color_trc=bt709"};
    arguments += film.codecs;

    const TestFolder scratch;
    // A turned film takes two passes, since ffmpeg cannot write to the file it reads. The second
    // copies the encoded streams and adds only the rotation tag. The scratch file keeps the name,
    // and so the container.
    const QString encoded = film.isTurned ? scratch / fileNameOf(path) : path;
    ffmpeg(arguments << encoded);
    if (film.isTurned)
        ffmpeg({"-i", encoded, "-c", "copy", "-metadata:s:v", "rotate=90", path});
    return path;
}

QString writeSound(const QString& path, std::span<const float> samples, const QStringList& options)
{
    QDir().mkpath(folderOf(path));
    const TestFolder scratch;
    // The options stand after the input, so they apply to the output.
    ffmpeg(QStringList{"-i", sound::write(scratch / "sound.wav", samples)} << options << path);
    return path;
}

int frameNumberOf(const QImage& picture)
{
    if (picture.isNull())
        return -1;
    int number = 0;
    for (int bar = 0; bar < bars; ++bar) {
        // Looks at the middle of each bar, halfway down the upper half. At a width of 320 these
        // are x = 10, 30, up to 310. The threshold at mid-grey tolerates compression.
        if (qGray(picture.pixel(picture.width() * (2 * bar + 1) / (2 * bars), picture.height() / 4)) > 127)
            number |= 1 << bar;
    }
    return number;
}

QColor colourOf(const QImage& picture)
{
    return picture.pixelColor(picture.width() / 4, picture.height() * 3 / 4);
}

int distance(const QColor& first, const QColor& second)
{
    return std::max({std::abs(first.red() - second.red()), std::abs(first.green() - second.green()),
                     std::abs(first.blue() - second.blue()), std::abs(first.alpha() - second.alpha())});
}

QImage pictureOf(const QString& path, double time)
{
    return QImage::fromData(ffmpeg({"-ss", QString::number(time), "-i", path, "-frames:v", "1", "-pix_fmt", "rgba",
                                    "-c:v", "png", "-f", "image2pipe", "-"}));
}

sound::Samples soundOf(const QString& path)
{
    // Takes the first channel alone; mixing the channels would change the amplitudes that tests
    // measure.
    const QByteArray bytes = ffmpeg({"-i", path, "-af", "pan=mono|c0=c0", "-ar", "48000", "-f", "f32le", "-"});
    // The output is bare 4-byte floats without a header: 192000 bytes are 48000 samples, or one
    // second.
    sound::Samples samples(static_cast<size_t>(bytes.size()) / sizeof(float));
    std::ranges::copy(bytes, reinterpret_cast<char*>(samples.data()));
    return samples;
}

double durationOf(const QString& path)
{
    // ffprobe writes the duration as text, hence the detour through a string. A missing one gives
    // 0.
    return ffprobe({"-show_format", path})["format"].toObject()["duration"].toString().toDouble();
}

QJsonObject trackOf(const QString& path, const QString& kind)
{
    return ffprobe({"-show_streams", "-select_streams", kind + ":0", path})["streams"].toArray().at(0).toObject();
}

} // namespace velisto::media
