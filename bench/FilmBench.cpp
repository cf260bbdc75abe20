/*
 * Measures playing, seeking and exporting a film. Playing is judged by the frames that reach the
 * screen, while seeking and exporting are set against a reference doing the same job: a bare
 * libavcodec seek, and an ffmpeg command with the same mix. Ours and theirs run in turn within
 * each round, so that a machine growing slower or faster affects both sides of the ratio.
 */
#include "bench/Bench.h"

#include "bench/Screening.h"
#include "fassung/FassungRender.h"
#include "platform/media/Ffmpeg.h"

#include <QTimer>

#include <set>

namespace velisto::bench {

namespace {

/// An exact seek with nothing but libavformat and libavcodec.
class PlainSeeker {
public:
    // Takes for granted that the film opens and that its first stream is the picture.
    explicit PlainSeeker(const QString& film)
    {
        AVFormatContext* format = nullptr;
        avformat_open_input(&format, qPrintable(film), nullptr, nullptr);
        m_format.reset(format);
        avformat_find_stream_info(format, nullptr);
        m_decoder = openDecoder(*format->streams[0]).value();
    }

    void seek(double time)
    {
        // Seconds become units of the stream's time base: at 1/15360, 2 seconds are 30720.
        const auto target = rounded<qint64>(time / av_q2d(m_format->streams[0]->time_base));
        // Lands on the key frame at or before the target. From there every frame has to be
        // decoded, so the cost grows with the distance to that key frame.
        av_seek_frame(m_format.get(), 0, target, AVSEEK_FLAG_BACKWARD);
        // Without this the decoder would still hold frames from the previous position, and one of
        // them could pass for the target.
        avcodec_flush_buffers(m_decoder.get());
        const FrameHandle frame = makeFrame();
        for (PacketHandle packet = makePacket(); av_read_frame(m_format.get(), packet.get()) >= 0;
             packet = makePacket()) {
            if (packet->stream_index == 0)
                avcodec_send_packet(m_decoder.get(), packet.get());
            // One packet may release no frame or several. All are fetched before the next packet,
            // since a decoder with a full output refuses input.
            while (avcodec_receive_frame(m_decoder.get(), frame.get()) == 0) {
                if (frame->best_effort_timestamp >= target)
                    return;
            }
        }
    }

private:
    FormatHandle m_format;
    CodecHandle m_decoder;
};

const Benchmark playing("film-play", [] {
    constexpr double seconds = 20;
    const TestFolder folder;
    Screening screening(writeHdFilm(folder, seconds, frameRate));
    Player& player = screening.player;

    // A set, so that a frame announced twice counts once. Frame 0 counts without a signal.
    std::set<int> shown{0};
    std::vector<double> lags;
    QObject::connect(&player, &Player::pictureChanged, &screening.viewer, [&] {
        const int number = media::frameNumberOf(player.picture());
        shown.insert(number);
        // At 30 frames a second, frame 60 belongs at 2 seconds; if it arrives when the player
        // stands at 2.05, it lags by 50 ms.
        lags.push_back((player.time() - static_cast<double>(number) / frameRate) * 1000);
    });
    const double playedFor = millisecondsFor([&] {
        player.play();
        awaitSignal(player, &Player::finished);
    });
    reportAtLeast("1080p30 H.264, frames shown", static_cast<double>(shown.size()) * 100 / (seconds * frameRate), 99,
                  "%");
    report("picture behind the sound, median", median(lags), "ms");
    report("start and stop of the sound", playedFor - seconds * 1000, "ms");
});

const Benchmark seeking("film-seek", [] {
    for (const int keyFrameDistance : {30, 250}) {
        const TestFolder folder;
        const QString film = writeHdFilm(folder, 10, keyFrameDistance);
        Screening screening(film);
        PlainSeeker reference(film);

        double ours = 0;
        double theirs = 0;
        std::vector<double> blocked;
        // Backwards, so that each is a real seek.
        for (int number = 283; number > 0; number -= 13) {
            const double time = static_cast<double>(number) / frameRate;
            theirs += millisecondsFor([&] { reference.seek(time); });
            // The outer time runs until the new picture is there, the inner one only while seek()
            // holds up its caller. Waiting begins after seek() has returned, so the picture has to
            // arrive through the event loop.
            ours += millisecondsFor([&] {
                blocked.push_back(millisecondsFor([&] { screening.player.seek(time); }));
                awaitSignal(screening.player, &Player::pictureChanged);
            });
        }
        const QString what = QString("exact seek, key frame every %1, ").arg(keyFrameDistance);
        report(what + "mean", ours / static_cast<double>(blocked.size()), "ms");
        reportAtMost(what + "against libavcodec", ours / theirs, 1.2, "x");
        reportAtMost(what + "on the main thread", median(blocked), 1, "ms");
    }
});

const Benchmark exporting("film-export", [] {
    const TestFolder folder;
    const QString film = folder / "long.mp4";
    // Eleven repeats after the first pass make 12 times 5 seconds, a film of one minute, without
    // encoding it again.
    runTool("ffmpeg", {"-stream_loop", "11", "-i", writeHdFilm(folder, 5, frameRate), "-c", "copy", film});
    const QString voice = sound::write(folder / "voice.wav", sound::tone(60, 220, 0.3F));
    const QString music = media::writeSound(folder / "music.mp3", sound::tone(25, 900), {"-ar", "44100", "-ac", "2"});
    const FassungRender::Sources sources{
        .film = film, .filmVolume = 0.25F, .voice = voice, .music = {{music, 0.5F, MusicBed().ramps({}, 60)}}};
    // Repeats the sources above as an ffmpeg filter: the same volumes, the mono voice on both
    // channels, and a fade over the last 2 of 60 seconds. normalize=0 keeps amix from turning its
    // inputs down, and duration=first ends the mix with the film although the music loops without
    // end.
    const QString mix = "[0:a]volume=0.25[film];[1:a]pan=stereo|c0=c0|c1=c0[voice];"
                        "[2:a]aresample=48000,volume=0.5,afade=t=out:st=58:d=2[music];"
                        "[film][voice][music]amix=inputs=3:duration=first:normalize=0[mix]";

    std::vector<double> ratios;
    for (int round = 0; round < 3; ++round) {
        const double theirs = millisecondsFor([&] {
            runTool("ffmpeg", {"-y",         "-i",
                               film,         "-i",
                               voice,        "-stream_loop",
                               "-1",         "-i",
                               music,        "-filter_complex",
                               mix,          "-map",
                               "0:v",        "-map",
                               "[mix]",      "-c:v",
                               "copy",       "-c:a",
                               "aac",        "-b:a",
                               "192k",       "-movflags",
                               "+faststart", folder / "theirs.mp4"});
        });
        const double ours = millisecondsFor([&] {
            // A failed export ends the process, or its short time would pass for a good one.
            FassungRender::exportFilm(FassungRender::build(sources).value(), OwnFolders{}, folder / "ours.mp4", {}, {})
                .map_error([](const Error& error) { qFatal("%s", qPrintable(error.description)); });
        });
        ratios.push_back(ours / theirs);
    }
    reportAtMost("film export against ffmpeg -c:v copy", median(ratios), 1.2, "x");
});

} // namespace

} // namespace velisto::bench
