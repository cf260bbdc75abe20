/*
 * Checks how recorded takes are assembled into one voice track and matched with camera movies.
 * Takes are listed by file name, picks chooses one per section of the script, and pieces turns the
 * picks into VoicePieces that meet in the pauses; headRuns then finds the camera movie for such a
 * piece by the times in both file names. Most inputs are made in memory by take and movie, so a
 * case can be read off its numbers. A second overload of pieces serves free takes from a TakeBook,
 * and the choices are tested through their file.
 */
#include "fassung/Fassung.h"

#include "base/Paths.h"
#include "support/Sound.h"
#include "support/Support.h"

namespace velisto {
namespace {

using namespace testing;

RecordedTake take(const QString& file, SpeechSpan recorded, const QList<SpeechSpan>& spoken = {})
{
    const auto flags = [&](const QList<SpeechSpan>& spans) {
        // Rounds because a product such as 4.8 * 10 need not be exact, and cutting it off could
        // lose a window.
        QList<bool> result(std::lround(recorded.end * 10));
        for (const auto [from, to] : spans)
            std::fill(result.begin() + std::lround(from * 10), result.begin() + std::lround(to * 10), true);
        return result;
    };
    return {file, recorded.end, flags({recorded}), flags(spoken)};
}

// Compares the bare file name, so folders do not matter, and leaves the piece's second field
// unchecked.
auto isPiece(const QString& file, double from, double to)
{
    return FieldsAre(ResultOf(fileNameOf, file), _, DoubleNear(from, 1e-9), DoubleNear(to, 1e-9));
}

const Script twoSections{{"Intro", 0, 5}, {"", 6, 10}};

TEST(Fassung, ListsTakesOldestFirst)
{
    const TestFolder folder;
    // Written newest first, so an order by file time would fail. Plain text order would fail as
    // well, as the space in "Take 2 2.wav" sorts before the dot in "Take 2.wav". The last three
    // names miss the pattern, two of them by case alone.
    for (const char* name : {"Take 2 2.wav", "Take 2.wav", "Take 1.wav", "Take 3.WAV", "take 4.wav", "Fassung.wav"})
        folder.write(name, "");
    EXPECT_THAT(Fassung::takeFiles(folder.path()),
                ElementsAre(folder / "Take 1.wav", folder / "Take 2.wav", folder / "Take 2 2.wav"));
}

TEST(Fassung, PicksTheChosenTakeWhileItCoversItsSectionElseTheNewest)
{
    // For a section of 10 s these takes cover 100, 90 and 89 percent; 90 is just enough.
    // Candidates come newest first.
    const QList takes{take("/Take 1.wav", {0, 10}), take("/Take 2.wav", {0, 9}), take("/Take 3.wav", {0, 8.9})};
    EXPECT_THAT(Fassung::candidates({"", 0, 10}, takes), ElementsAre(1, 0));
    // From 6 to 10 s the third take covers 2.9 of 4 s and the second 3 of 4, so the first is left.
    EXPECT_THAT(Fassung::picks(twoSections, takes, {}), ElementsAre(2, 0));
    // The unnamed section goes by "Abschnitt 2". The take chosen for it covers too little, so the
    // choice gives way to the newest that does.
    EXPECT_THAT(Fassung::picks(twoSections, takes, {{"Intro", "Take 1.wav"}, {"Abschnitt 2", "Take 3.wav"}}),
                ElementsAre(0, 0));
    EXPECT_THAT(Fassung::picks({{"", 20, 30}}, takes, {}), ElementsAre(std::nullopt));
}

TEST(Fassung, CutsInThePauseBetweenTwoVoices)
{
    // The cut aims at 5.5, the middle of the script's pause from 5 to 6, and not at the middle
    // between the voices. Speech moves it, with a margin of 0.05 s: a first voice until 5.7 gives
    // 5.75, a second from 5.2 gives 5.15. If they overlap, the second one's start wins: 6.2 -
    // 0.05. After the second take's own previous section 0.5 s are kept where there is room: 5.3 +
    // 0.5 = 5.8, but 5.85 if it speaks until 5.8 and again from 6.2.
    const struct {
        const char* what;
        RecordedTake first;
        RecordedTake second;
        double cut;
    } cases[] = {
        {"midway", take("a", {0, 7}, {{0.5, 4.8}}), take("b", {4, 10}, {{6.2, 9.5}}), 5.5},
        {"the first runs on", take("a", {0, 7}, {{0.5, 5.7}}), take("b", {4, 10}, {{6.2, 9.5}}), 5.75},
        {"the second comes early", take("a", {0, 7}, {{0.5, 4.8}}), take("b", {4, 10}, {{5.2, 9.5}}), 5.15},
        {"they overlap", take("a", {0, 7}, {{0.5, 6.3}}), take("b", {4, 10}, {{6.2, 9.5}}), 6.15},
        {"before the first goes on to the next section", take("a", {0, 10}, {{0.5, 4}, {5.5, 9}}),
         take("b", {4, 10}, {{6.2, 9.5}}), 5.45},
        {"well after the second's own previous section", take("a", {0, 7}, {{0.5, 4}}),
         take("b", {0, 10}, {{0.5, 5.3}, {6.2, 9.5}}), 5.8},
        {"or just after it", take("a", {0, 7}, {{0.5, 4}}), take("b", {0, 10}, {{0.5, 5.8}, {6.2, 9.5}}), 5.85},
        {"the first broke off in the next section, which the second speaks again",
         take("a", {0, 9}, {{0.5, 4.8}, {6, 9}}), take("b", {4, 10}, {{7, 9.8}}), 5.5},
        {"the first ends before the pause does", take("a", {0, 5.2}, {{0.5, 4.8}}),
         take("b", {0, 10}, {{0.5, 4.9}, {8, 9.5}}), 5.15},
    };
    for (const auto& [what, first, second, cut] : cases) {
        const QList<VoicePiece> pieces = Fassung::pieces(twoSections, {first, second}, {0, 1});
        ASSERT_EQ(pieces.size(), 2) << what;
        EXPECT_THAT(pieces, ElementsAre(isPiece("a", 0, cut), isPiece("b", cut, 10))) << what;
    }
}

TEST(Fassung, NeighboursFromOneTakeAreOnePieceAndASectionWithoutTakeIsSilent)
{
    const QList takes{take("a", {0, 20})};
    const Script sections = twoSections + Script{{"", 11, 14}, {"", 15, 18}};
    // The piece ends at 10.5 and the next begins at 14.5, the middles of the pauses around the
    // silent section; the last runs on to the end of the take at 20.
    EXPECT_THAT(Fassung::pieces(sections, takes, {0, 0, std::nullopt, 0}),
                ElementsAre(isPiece("a", 0, 10.5), isPiece("a", 14.5, 20)));
    EXPECT_THAT(Fassung::pieces(sections, takes, Fassung::Picks(4)), IsEmpty());
}

TEST(Fassung, InAFreeTakeALaterRecordingReplacesAnEarlierOne)
{
    const TestFolder folder;
    sound::write(folder / "Frei/alt.wav", sound::silence(6));
    sound::write(folder / "Frei/neu.wav", sound::silence(2));
    // alt.wav starts at 1 s and would last until 7, neu.wav lies over it from 3 to 5. So alt.wav
    // is heard before and after, and start trims its first second.
    const TakeBook book{{{.start = 2, .ende = 7, .teile = {{"alt.wav", 1}, {"neu.wav", 3}}}}};
    EXPECT_THAT(Fassung::pieces(book, {folder / "Frei"}).value(),
                ElementsAre(isPiece("alt.wav", 2, 3), isPiece("neu.wav", 3, 5), isPiece("alt.wav", 5, 7)));

    // The path leads to a file that exists, yet a part may not be reached through "..", so it is
    // reported as missing.
    const TakeBook astray{{{.start = 0, .ende = 1, .teile = {{"../Frei/alt.wav", 0}}}}};
    EXPECT_EQ(errorOf(Fassung::pieces(astray, {folder / "Frei"})),
              "„../Frei/alt.wav“: Die Datei oder der Ordner existiert nicht.");
}

TEST(Fassung, KeepsACopyOfChoicesThatItCannotUnderstand)
{
    const TestFolder folder;
    // Valid JSON, but 7 is no file name. Loading yields no choices, and the original must survive
    // the next save.
    folder.write("fassung.json", R"({"Intro": 7})");
    EXPECT_THAT(Fassung::loadChoices(folder.path()), IsEmpty());

    const Fassung::Choices choices{{"a/b", "Take 1.wav"}};
    ASSERT_TRUE(succeeded(Fassung::saveChoices(OwnFolders{}, choices, folder.path())));
    // The second save finds a readable file, so it must neither add another copy nor replace the
    // first one.
    ASSERT_TRUE(succeeded(Fassung::saveChoices(OwnFolders{}, choices, folder.path())));
    EXPECT_EQ(Fassung::loadChoices(folder.path()), choices);
    EXPECT_THAT(folder.entries(), ElementsAre("fassung.json", "fassung.unlesbar.json"));
    EXPECT_EQ(contentsOf(folder / "fassung.unlesbar.json"), R"({"Intro": 7})");
}

// The beginning is in the file name, whereas created holds the time at which the movie was
// finished.
CameraMovie movie(const QString& begun, QTime finished = {10, 5}, const QList<CameraRun>& runs = {{1, 0, 20}})
{
    return {"/Kamera 2025-03-14 " + begun + ".mov", {.runs = runs, .created = {{2025, 3, 14}, finished}}};
}

const QString takeAtTen = "/Take 2025-03-14 10-00-00.wav";

TEST(Fassung, FindsTheMovieThatWasRecordedWithAPiece)
{
    // A movie fits if it starts up to 3 s after the take, or started before and was still running
    // at 10:00:00. The running one beats one that starts 2 s later, otherwise the nearer wins.
    // Names within the same second are ranked by number, so 10 beats 2.
    const std::pair<QList<CameraMovie>, QString> cases[] = {
        {{movie("10-00-03")}, "10-00-03"},
        {{movie("10-00-04"), movie("09-50-00", {9, 59, 58})}, ""},
        {{movie("09-59-59", {10, 0, 1}), movie("10-00-02")}, "09-59-59"},
        {{movie("09-50-00", {9, 59, 59}), movie("10-00-00")}, "10-00-00"},
        {{movie("10-00-01"), movie("10-00-03")}, "10-00-01"},
        {{movie("10-00-00"), movie("10-00-00 10"), movie("10-00-00 2")}, "10-00-00 10"},
    };
    for (const auto& [cameras, begun] : cases) {
        const QList<HeadRun> heads = Fassung::headRuns({{takeAtTen, 0, 0, 5}}, cameras);
        EXPECT_EQ(heads.value(0).movie, begun.isEmpty() ? QString() : movie(begun).path);
    }
}

TEST(Fassung, ClipsHeadRunsToTheirPieces)
{
    // A run holds movie time, film time and length. The first, film 0 to 8, leaves 3 s in the
    // piece from 5 to 10, at movie time 1 + 5 = 6. The second has just 0.03 s there and is
    // dropped.
    const CameraMovie camera = movie("10-00-00", {10, 5}, {{1, 0, 8}, {30, 9.97, 10}});
    // The pieces are out of order, but the result is sorted by film time. The middle one has no
    // time in its name and so finds no movie.
    const QList<VoicePiece> pieces{{takeAtTen, 0, 5, 10}, {"/ohne Zeit.wav", 0, 3, 5}, {takeAtTen, 0, 0, 2}};
    EXPECT_THAT(Fassung::headRuns(pieces, {camera}),
                ElementsAre(HeadRun{camera.path, {1, 0, 2}}, HeadRun{camera.path, {6, 5, 3}}));
}

} // namespace
} // namespace velisto
