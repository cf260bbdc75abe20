/*
 * Checks how film, voice and music become one composition and one exported movie. Sources go
 * through FassungRender::build; from there a test either reads the composition's sound through
 * soundOf or lets exportFilm write a movie, which the media helpers take apart again. Reading the
 * composition shows the mix without an encoder in between, while the exports add containers,
 * codecs, progress, stopping and failure. Inputs are synthesised into the fixture's folder, so
 * expected values follow from known tones, clicks and numbered frames.
 */
#include "fassung/FassungRender.h"

#include "support/Support.h"
#include "support/TestMedia.h"

#include <QFile>

namespace velisto {
namespace {

using FassungRender::Music;
using FassungRender::Sources;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;

class FassungRenderTest : public testing::Test {
protected:
    // The default stop token has no source behind it, so such an export cannot be asked to stop.
    static Result<void> exportTo(const QString& target, const Sources& sources, const std::stop_token& stop = {})
    {
        return FassungRender::exportFilm(FassungRender::build(sources).value(), OwnFolders{}, target, {}, stop);
    }

    /// The left channel, as the listening stage plays it.
    static sound::Samples soundOf(const Sources& sources)
    {
        const FassungRender::Built built = FassungRender::build(sources).value();
        // Sized for the whole duration, so that one read from frame 0 fetches everything.
        sound::Samples stereo(playbackFormat.samplesFor(playbackFormat.framesFor(built.duration)));
        EXPECT_TRUE(succeeded(built.composition->openSound().value()->read(0, stereo)));
        sound::Samples left;
        // Samples alternate between left and right; the step of two relies on a two-channel
        // playbackFormat.
        for (size_t i = 0; i < stereo.size(); i += 2)
            left.push_back(stereo[i]);
        return left;
    }

    TestFolder folder;
};

TEST_F(FassungRenderTest, TheFilmSetsTheLengthAndWithoutOneTheLongerOfScriptAndVoice)
{
    const QString voice = sound::write(folder / "voice.wav", sound::tone(3));
    const QString film = media::writeFilm(folder / "film.mp4");
    const QString soundOnly = media::writeSound(folder / "film.m4a", sound::tone(1));
    // Without a film the longer of length and voice counts: 3 s of voice beat a length of 1, and a
    // NaN length must not win the comparison. A film overrules both, so 2 s of film cut a voice of
    // 3 s. A film with sound alone still sets the length, here 1 s, but gives no picture.
    const std::vector<std::tuple<Sources, double, bool>> cases{
        {{.length = 60}, 60, false},
        {{.voice = voice, .length = 1}, 3, false},
        {{.voice = voice, .length = std::nan("")}, 3, false},
        {{.film = film, .voice = voice, .length = 60}, 2, true},
        {{.film = soundOnly, .voice = voice, .length = 60}, 1, false},
    };
    for (const auto& [sources, duration, hasPicture] : cases) {
        const auto built = FassungRender::build(sources).value();
        EXPECT_NEAR(built.duration, duration, 0.001);
        EXPECT_EQ(built.hasPicture, hasPicture);
    }
    // One question mark is no sound file; the error has to name the file, so that the user knows
    // which source to replace.
    EXPECT_THAT(errorOf(FassungRender::build({.music = Music{folder.write("Lied.mp3", "?")}})).toStdString(),
                HasSubstr("„Lied.mp3“: "));
}

TEST_F(FassungRenderTest, EveryKindOfMusicLoopsWithoutAGap)
{
    // Whole periods, so that the tone goes on across each seam.
    const sound::Samples tone = sound::tone(1.2, 500);
    for (const QString& extension : MusicBed::extensions()) {
        SCOPED_TRACE(extension.toStdString());
        // Opus does not support 44100 Hz, so its file is written at 48000.
        const QString rate = extension == "opus" ? "48000" : "44100";
        const Music music{media::writeSound(folder / ("music." + extension), tone, {"-ar", rate}), 0.5F};
        const sound::Samples played = soundOf({.music = music, .length = 4});
        EXPECT_NEAR(sound::amplitudeAt(played, 500), 0.25, 0.02);
        // The 1.2 s tone repeats at these times within the 4 s. One period at 500 Hz lasts 2 ms,
        // so each window spans a full swing of about 0.25; silence that a codec pads at the start
        // or end of the file would push the peak below 0.15.
        for (const double seam : {1.2, 2.4, 3.6}) {
            EXPECT_GT(sound::peak(sound::between(played, seam - 0.002, seam)), 0.15);
            EXPECT_GT(sound::peak(sound::between(played, seam, seam + 0.002)), 0.15);
        }
    }
    // Music of 0.4 s is too short to be looped: it stays silent and does not make build fail.
    const Music tooShort{sound::write(folder / "short.wav", sound::tone(0.4)), 1};
    EXPECT_EQ(sound::peak(soundOf({.music = tooShort, .length = 1})), 0);
}

TEST_F(FassungRenderTest, TheExportHoldsFilmVoiceAndDuckedMusicAtTheirTimes)
{
    const MusicBed bed{.volume = 0.4F, .under = 0.25F};
    // The third click, at 8.5 s, lies behind the end of the 8 s film and must be missing from the
    // export. The ramps lower the music around the speech from 2 to 3 s.
    const Sources sources{
        .film = media::writeFilm(folder / "film.mp4", {.seconds = 8}),
        .filmVolume = 0.2F,
        .voice = sound::write(folder / "voice.wav", sound::clicks(9, {2.1, 2.9, 8.5}, 44100), 44100),
        .music = Music{sound::write(folder / "music.wav", sound::tone(3, 2000, 0.25F)), 0.4F, bed.ramps({{2, 3}}, 8)},
    };
    const QString target = folder / "Fassung.mp4";
    std::vector<double> progress;
    ASSERT_TRUE(succeeded(FassungRender::exportFilm(FassungRender::build(sources).value(), OwnFolders{}, target,
                                                    [&](double share) { progress.push_back(share); }, {})));

    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_EQ(progress.back(), 1);
    EXPECT_NEAR(media::durationOf(target), 8, 0.002);
    EXPECT_EQ(media::trackOf(target, "a")["codec_name"].toString(), "aac");
    // With the index (moov) ahead of the media data (mdat), a player can start before it has the
    // whole file.
    EXPECT_LT(contentsOf(target).indexOf("moov"), contentsOf(target).indexOf("mdat"));

    const sound::Samples mix = media::soundOf(target);
    EXPECT_THAT(sound::onsets(mix), ElementsAre(DoubleNear(2.1, 0.002), DoubleNear(2.9, 0.002)));
    // The film's tone of 0.25 at a volume of 0.2 gives 0.05.
    EXPECT_NEAR(sound::amplitudeAt(sound::between(mix, 4, 5), 440), 0.05, 0.005);
    // Dividing by the tone's own 0.25 leaves the gain. Under the voice it is 0.4 * 0.25 = 0.1, and
    // 0.25 at 1.8 and 3.2 s is halfway down and halfway up. The values at the end fit a fade from
    // 6 to 8 s: 0.4 * (8 - 7) / 2 = 0.2, and 0.02 at 7.9 s.
    for (const auto& [time, level] :
         {std::pair{1.0, 0.4}, {1.8, 0.25}, {2.5, 0.1}, {3.2, 0.25}, {5, 0.4}, {7, 0.2}, {7.9, 0.02}})
        EXPECT_NEAR(sound::amplitudeAt(sound::between(mix, time - 0.05, time + 0.05), 2000) / 0.25, level, 0.02)
            << time;
}

TEST_F(FassungRenderTest, PicturesAreCopiedIfTheyFitAndOtherwiseEncoded)
{
    struct Case {
        QString source;
        media::Film film;
        QString target;
        QString codec;
        bool isCopied;
    };
    const QStringList prores{"-c:v", "prores_aw"};
    // The target's container decides as much as the codec: ProRes is copied into a .MOV but
    // encoded as H.264 for an .mp4. H.264 and HEVC are copied into an .mp4, and a turned picture
    // alone is no reason to encode.
    const std::vector<Case> cases{
        {"turned.mp4", {.size = {180, 320}, .isTurned = true}, "a.mp4", "h264", true},
        {"h264.mkv", {}, "b.mp4", "h264", true},
        {"hevc.mp4", {.codecs = {"-c:v", "libx265", "-x265-params", "log-level=error"}}, "c.mp4", "hevc", true},
        {"prores.mov", {.codecs = prores}, "d.MOV", "prores", true},
        {"turned.mov", {.size = {180, 320}, .isTurned = true, .codecs = prores}, "e.mp4", "h264", false},
        {"vp9.webm", {.hertz = 0, .codecs = {"-c:v", "libvpx-vp9", "-deadline", "realtime"}}, "f.mp4", "h264", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.source.toStdString());
        const QString film = media::writeFilm(folder / each.source, each.film);
        const QString target = folder / each.target;
        ASSERT_TRUE(succeeded(exportTo(target, {.film = film})));

        const QJsonObject track = media::trackOf(target, "v");
        EXPECT_EQ(track["codec_name"].toString(), each.codec);
        // Two seconds at 30 frames per second; a frame lost or doubled at either end would show
        // here.
        EXPECT_EQ(track["nb_frames"].toString(), "60");
        EXPECT_EQ(track["color_space"].toString(), "bt709");
        EXPECT_NEAR(track["start_time"].toString().toDouble(), 0, 0.001);
        EXPECT_NEAR(media::durationOf(target), 2, 0.04);
        // An MP4 or QuickTime file begins with a box of four size bytes, "ftyp" and the brand, so
        // the brand starts at byte 8. The upper-case "MOV" shows that the suffix is matched
        // regardless of case.
        EXPECT_EQ(contentsOf(target).mid(8, 2) == "qt", each.target.endsWith("MOV"));

        // Frame 45 begins at 45 / 30 = 1.5 s and is the first one from 1.49 s on.
        const QImage picture = media::pictureOf(target, 1.49);
        EXPECT_EQ(picture.size(), each.film.size);
        EXPECT_EQ(media::frameNumberOf(picture), 45);
        EXPECT_LE(media::distance(media::colourOf(picture), each.film.colour), 5);
        if (each.isCopied) {
            // Hashes the video packets without decoding them, so equal sums prove that the picture
            // was not encoded again.
            const auto checksum = [](const QString& path) {
                return runTool("ffmpeg", {"-v", "error", "-i", path, "-an", "-c", "copy", "-f", "md5", "-"});
            };
            EXPECT_EQ(checksum(target), checksum(film));
        }
    }
}

TEST_F(FassungRenderTest, AFilmThatWasTrimmedWithoutEncodingIsExportedAsItPlays)
{
    const QString film = folder / "trimmed.mp4";
    // A stream copy has to start at a key frame, so the file can hold pictures from before 0.5 s
    // that a player skips. The export must skip them too: it starts with frame 0.5 * 30 = 15 and
    // lasts 2 - 0.5 = 1.5 s.
    runTool("ffmpeg", {"-ss", "0.5", "-i", media::writeFilm(folder / "whole.mp4"), "-c", "copy", film});
    ASSERT_TRUE(succeeded(exportTo(folder / "out.mp4", {.film = film})));
    EXPECT_EQ(media::frameNumberOf(media::pictureOf(folder / "out.mp4", 0)), 15);
    EXPECT_NEAR(media::durationOf(folder / "out.mp4"), 1.5, 0.04);
}

TEST_F(FassungRenderTest, AFailedExportHarmsNeitherTheOldTargetNorAnInput)
{
    const QString film = media::writeFilm(folder / "film.mp4");
    const QByteArray filmBytes = contentsOf(film);
    const QString target = folder.write("Fassung.mp4", "der letzte gute Export");
    // A link has another path than the film, so comparing paths as text would let the export
    // overwrite its own input.
    QFile::link(film, folder / "link.mp4");
    const auto built =
        FassungRender::build({.film = film, .voice = sound::write(folder / "voice.wav", sound::tone(1))}).value();

    for (const QString& input : {film, folder / "link.mp4", folder / "voice.wav"})
        EXPECT_THAT(errorOf(FassungRender::exportFilm(built, OwnFolders{}, input, {}, {})).toStdString(),
                    HasSubstr("gebraucht"));

    std::stop_source stop;
    // Stops from within the progress callback, when the export is under way and has output to
    // clean up.
    const auto stopHalfway = [&](double share) { share > 0.5 && stop.request_stop(); };
    EXPECT_EQ(errorOf(FassungRender::exportFilm(built, OwnFolders{}, target, stopHalfway, stop.get_token())),
              "Abgebrochen.");

    // The voice disappears after build has succeeded, so the failure has to come from the export
    // itself.
    QFile::remove(folder / "voice.wav");
    EXPECT_NE(errorOf(FassungRender::exportFilm(built, OwnFolders{}, target, {}, {})), "");

    EXPECT_EQ(contentsOf(film), filmBytes);
    EXPECT_EQ(contentsOf(target), "der letzte gute Export");
    // The list is exact: a partial file left behind by one of the failed exports would appear in
    // it. voice.wav is absent because the test removed it.
    EXPECT_THAT(folder.entries(), testing::UnorderedElementsAre("Fassung.mp4", "film.mp4", "link.mp4"));
}

} // namespace
} // namespace velisto
