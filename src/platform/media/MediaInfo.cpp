/*
 * Sums up a file for its callers: it opens it with `MediaFile`, rejects what cannot be shown, and
 * only then measures the duration, which may mean reading every packet.
 */
#include "platform/media/MediaInfo.h"

#include "platform/media/Ffmpeg.h"
#include "platform/media/MediaFile.h"

namespace velisto {

Result<MediaInfo> MediaInfo::read(const QString& path)
{
    auto file = MediaFile::open(path);
    if (!file)
        return fail(file.error());
    // FFmpeg would show any text file as a film of a terminal.
    if ((!file->picture() && !file->sound())
        || (file->picture() && file->picture()->codecpar->codec_id == AV_CODEC_ID_ANSI))
        return fail("Die Datei hat weder Bild noch Ton.");
    // The picture decides if there is one. Sound without a decoder then merely counts as no sound,
    // while a sound file without one is an error.
    const AVStream* essential = file->picture() ? file->picture() : file->sound();
    if (!avcodec_find_decoder(essential->codecpar->codec_id))
        return fail(ffmpegError(AVERROR_DECODER_NOT_FOUND));

    MediaInfo info{.duration = file->measureDuration(),
                   .hasSound = file->sound() && avcodec_find_decoder(file->sound()->codecpar->codec_id)};
    if (info.duration > longestDuration)
        return fail(ffmpegError(AVERROR_INVALIDDATA));
    if (file->picture())
        info.picture = file->pictureFormat();
    return info;
}

} // namespace velisto
