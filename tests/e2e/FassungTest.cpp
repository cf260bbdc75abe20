#include "base/Json.h"
#include "base/Paths.h"
#include "fassung/VoiceFile.h"
#include "support/RunningProgram.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

constexpr double olderHertz = 300;
constexpr double newerHertz = 700;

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
    program.click("Abhören");

    for (const double hertz : {olderHertz, newerHertz}) {
        Service speaker;
        speaker.launch("paplay", {"-d", "micfeed", sound::write(folder / "Stimme.wav", sound::tone(60, hertz, 0.25F))});
        const qsizetype takes = Fassung::takeFiles(recordings).size();
        program.click("Neu aufnehmen");
        ASSERT_TRUE(waitUntil([&] { return Fassung::takeFiles(recordings).size() > takes; }));
        program.awaitShown("Film exportieren …"); // The stage is back, with the take assembled.
    }
    const QString older = fileNameOf(Fassung::takeFiles(recordings).first());

    program.click("Neueste .*"); // A picker goes by what it shows.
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

    for (const auto& [button, name] :
         {std::pair{"Ton exportieren …", "Ton.wav"}, {"Film exportieren …", "Fertig.mp4"}}) {
        const QString target = folder / name;
        program.click(button);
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
