#include "base/Json.h"
#include "base/Paths.h"
#include "fassung/VoiceCopy.h"
#include "support/RunningProgram.h"
#include "support/TestMedia.h"
#include "widgets/Design.h"

namespace velisto {
namespace {

constexpr double olderHertz = 300;
constexpr double newerHertz = 700;

// From the right edge of a window that is 1000 points wide.
constexpr int onListening = -370;
constexpr int onRetake = -80;
constexpr int onFilmExport = -22;
constexpr int onVoiceExport = -220;
constexpr int onTakePicker = -250;

/// Waits until `color` shows at `x`, and returns a height just inside the topmost thing that has it.
int awaitColor(const RunningProgram& program, int x, const QColor& color)
{
    int y = 0;
    const bool found = waitUntil([&] {
        const QImage window = program.screenshot();
        const int column = (x + window.width()) % window.width();
        for (y = 0; y < window.height(); ++y) {
            if (window.pixelColor(column, y) == color)
                return true;
        }
        return false;
    });
    return found ? y + Space::l : throw std::runtime_error("Nothing has the colour " + color.name().toStdString());
}

TEST(Fassung, TwoTakesAreRecordedTheOlderIsChosenAndVoiceAndFilmAreExported)
{
    const TestFolder folder;
    // A retake of the first section stops half a second after it, and so covers the second too.
    const Script script{{"Anfang", 0, 2, "Am Hafen."}, {"Schluss", 2, 2.4, "Ja."}};
    const QString project = folderOf(folder.write("Hafen/sprechertext.json", compactJson(listToJson(script))));
    const QString recordings = project + "/Aufnahmen";
    media::writeFilm(project + "/film.mp4", {.seconds = 4});
    folder.write("Hafen/velisto.json", R"({"video": "film.mp4"})");
    const PrivateSoundServer sound;
    RunningProgram program({.project = project});
    program.resize({1000, 800});
    program.click({onListening, awaitColor(program, 2, Stage::background) - 2 * Space::l});
    const int firstRow = awaitColor(program, 2, Stage::panel);
    const QColor enabled = Palette::accent.in(Scheme::dark);
    int exportButtons = 0;

    for (const double hertz : {olderHertz, newerHertz}) {
        Service speaker;
        speaker.launch("paplay", {"-d", "micfeed", "--latency-msec=20",
                                  sound::write(folder / "Stimme.wav", sound::tone(60, hertz, 0.25F))});
        const qsizetype takes = Fassung::takeFiles(recordings).size();
        program.click({onRetake, firstRow});
        ASSERT_TRUE(waitUntil([&] { return Fassung::takeFiles(recordings).size() > takes; }));
        exportButtons = awaitColor(program, onFilmExport, enabled); // The stage is back, with the take assembled.
    }
    const QString older = fileNameOf(Fassung::takeFiles(recordings).first());

    program.click({onTakePicker, firstRow});
    program.press("End");
    program.press("Return");
    const auto speaksAt = [](const sound::Samples& voice, double from, double hertz) {
        return sound::amplitudeAt(sound::between(voice, from, from + 0.2), hertz) > 0.15;
    };
    const auto isMixedAsChosen = [&](const sound::Samples& voice) {
        return speaksAt(voice, 1.5, olderHertz) && speaksAt(voice, 2.2, newerHertz);
    };
    ASSERT_TRUE(waitUntil([&] {
        return QFile::exists(Fassung::voiceFile(recordings))
               && isMixedAsChosen(sound::read(Fassung::voiceFile(recordings)));
    }));
    EXPECT_EQ(Fassung::loadChoices(recordings), (Fassung::Choices{{"Anfang", older}}));

    for (const auto& [button, name] : {std::pair{onVoiceExport, "Ton.wav"}, {onFilmExport, "Fertig.mp4"}}) {
        const QString target = folder / name;
        awaitColor(program, onFilmExport, enabled);
        program.click({button, exportButtons});
        program.answerPanel(target);
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); })) << name;
        EXPECT_TRUE(isMixedAsChosen(media::soundOf(target))) << name;
    }
    EXPECT_NEAR(media::durationOf(folder / "Fertig.mp4"), 4, 0.05);
    EXPECT_EQ(media::frameNumberOf(media::pictureOf(folder / "Fertig.mp4", 1)), 30);
    EXPECT_EQ(program.terminate(), 0);
}

} // namespace
} // namespace velisto
