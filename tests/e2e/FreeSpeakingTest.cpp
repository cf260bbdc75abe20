/*
 * Takes free speech from recording to finished script with a real speech model. A film whose sound
 * is a known sentence plays into the microphone, the program recognises the take, and text and
 * word times are compared with the known ones. Taking the result over then has to write the script
 * and change the project's mode.
 */
#include "platform/inference/Inference.h"
#include "recording/FreeStore.h"
#include "support/RunningProgram.h"
#include "support/Speech.h"

namespace velisto {
namespace {

constexpr double sentenceStart = 2;

/// The sentence is this film's sound. With the speaker wired to the microphone, it is spoken at known film times.
void makeFilm(const QString& path)
{
    runTool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "color=navy:s=320x180:r=10:d=12", "-i",
                       spoken::sentenceFile(), "-af", "adelay=" + QString::number(sentenceStart) + "s", "-c:v",
                       "libx264", "-preset", "ultrafast", "-c:a", "pcm_s16le", path});
}

TEST(FreeSpeaking, WhatIsSaidIsRecognisedAtItsFilmTimesAndBecomesTheScript)
{
    if (!Inference::cpuIsSupported())
        GTEST_SKIP() << "this CPU cannot run the engine";
    const TestFolder project;
    makeFilm(project / "film.mov");
    project.write("velisto.json", R"({"video": "film.mov", "modus": "frei"})");
    const spoken::InstalledModel model;
    const PrivateSoundServer sound;
    // The program plays the film to the default sink, so this has to point at the microphone's
    // feed before the film starts.
    runTool("pactl", {"set-default-sink", "micfeed"});
    RunningProgram program({.project = project.path()});
    program.awaitShown("Zeitquelle Video");

    program.click("Bühne, Frei sprechen"); // The take ends with the film.
    FreeTake take;
    const auto isRecognized = [&] {
        // Until a take has been stored, the fallbacks give a default take, so polling can begin at
        // once.
        take = FreeStore::inside(project / "Aufnahmen").load().value_or(TakeBook()).takes.value(0);
        return take.status == FreeTake::Status::fertig;
    };
    ASSERT_TRUE(waitUntil(isRecognized, 120s)) << take.statusWord() << take.fehler.value_or("");

    const QList<TimedWord> sentence = spoken::sentenceWords();
    ASSERT_EQ(take.text, TakeBook::join(sentence));
    ASSERT_EQ(take.woerter.size(), sentence.size());
    for (qsizetype i = 0; i < sentence.size(); ++i) {
        // A word 0.5 s into the sentence is expected at 2.5 s of film time, give or take 0.2 s.
        EXPECT_NEAR(take.woerter[i].start, sentenceStart + sentence[i].start, 0.2) << sentence[i].text;
        EXPECT_NEAR(take.woerter[i].ende, sentenceStart + sentence[i].ende, 0.2) << sentence[i].text;
    }

    program.click("Als Sprechertext übernehmen …");
    program.answerPanel(project / "sprechertext.json");
    // The project began with "frei", so "lesen" can only appear once the program has rewritten the
    // file.
    ASSERT_TRUE(waitUntil([&] { return contentsOf(project / "velisto.json").contains("lesen"); }));
    EXPECT_EQ(Segment::load(project / "sprechertext.json"), TakeBook{{take}}.segments(12, 2));
    EXPECT_EQ(program.terminate(), 0);
}

} // namespace
} // namespace velisto
