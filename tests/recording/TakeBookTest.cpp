/*
 * Checks how TakeBook keeps takes in film time: adding one over another, merging neighbours,
 * editing text, dividing takes into sections, mixing a track and reading the stored JSON. Most
 * tests build a book from literal takes, change it and compare the result in the short form that
 * outline gives. Sound comes from loaderOf, which stands for the audio files, and most of those
 * tests use a rate of 1, so that a sample lasts a second and positions can be read as film times.
 */
#include "recording/TakeBook.h"

#include "base/Json.h"
#include "recording/Take.h"
#include "support/Support.h"

#include <map>

namespace velisto {

namespace {

using testing::ElementsAre;
using Status = FreeTake::Status;

// A take written as a plain literal keeps its default status and counts as not yet recognised;
// this one is finished, and its text agrees with its words.
FreeTake recognised(double start, double ende, const QList<TimedWord>& words)
{
    return {.start = start, .ende = ende, .text = TakeBook::join(words), .woerter = words, .status = Status::fertig};
}

/// Takes or sections as "start-end text".
QStringList outline(const auto& records)
{
    // A take without text leaves a blank at the end, which trimmed removes: "10-14".
    QStringList lines;
    for (const auto& record : records)
        lines.append(QString("%1-%2 %3").arg(record.start).arg(record.ende).arg(record.text).trimmed());
    return lines;
}

TakeBook::Loader loaderOf(std::map<QString, std::vector<float>> files)
{
    // The spans point into the vectors that the lambda owns, so they are valid only as long as the
    // loader lives.
    return [files = std::move(files)](const QString& name) -> Result<std::span<const float>> {
        if (!files.contains(name))
            return fail(name + " fehlt");
        return files.at(name);
    };
}

} // namespace

TEST(TakeBook, ANewTakeInsideAnOldOneDividesItsWordsByTheirMidpoints)
{
    // The new take covers 10 to 14. The midpoint of b is 10.1, so b is dropped although it begins
    // before 10; that of c is 14.1, so c goes to the right part although it begins before 14.
    const FreeTake old = recognised(8, 20, {{"a", 8, 9}, {"b", 9.8, 10.4}, {"c", 13.7, 14.5}, {"d", 15, 16}});
    TakeBook book{{old}};
    book.add({.start = 10, .ende = 14});

    EXPECT_THAT(outline(book.takes), ElementsAre("8-10 a", "10-14", "14-20 c d"));
    EXPECT_EQ(book.takes[0].id, old.id);
    EXPECT_NE(book.takes[2].id, old.id);
}

TEST(TakeBook, ATypedTextAndTheIdStayWithTheFirstPartThatSurvives)
{
    const FreeTake old{.start = 8, .ende = 20, .text = "Hallo"};
    // In the second and fourth case only 0.1 s of the old take is left on one side, too short to
    // survive as a part. The text then moves on to the right part or, where nothing else is left,
    // disappears. In the third case the takes merely touch.
    const std::tuple<double, double, QStringList> cases[] = {
        {10, 14, {"8-10 Hallo", "10-14", "14-20"}},
        {8.1, 14, {"8.1-14", "14-20 Hallo"}},
        {20, 22, {"8-20 Hallo", "20-22"}},
        {7, 19.9, {"7-19.9"}},
    };
    for (const auto& [start, ende, expected] : cases) {
        TakeBook book{{old}};
        book.add({.start = start, .ende = ende});
        EXPECT_EQ(outline(book.takes), expected);
        // Text and id must travel together, so a take has either both or neither.
        for (const FreeTake& take : book.takes)
            EXPECT_EQ(take.id == old.id, take.text == "Hallo");
    }
}

TEST(TakeBook, ARecordingNeedsALengthAndReplacesOnlyATakeThatStartsNearby)
{
    const auto recording = [](double start, size_t samples) {
        return Take{.samples = SampleTape(std::vector<float>(samples)), .sampleRate = 48'000, .firstAudio = start};
    };
    const FreeTake old{.start = 5, .ende = 10};
    TakeBook book{{old}};
    // At 48000 samples a second 14400 samples are 0.3 s, the shortest recording that is accepted;
    // one sample less is refused.
    EXPECT_FALSE(book.addRecorded(recording(5, 14'399), "a.wav", old.id));

    // A start 1 s after that of the named take does not replace it, so the old take is divided
    // like any other. Below, a start 0.5 s after it does, and nothing of the old take remains, not
    // even 6.5 to 10.
    EXPECT_FALSE(book.addRecorded(recording(6, 14'400), "a.wav", old.id)->replaced);
    EXPECT_THAT(outline(book.takes), ElementsAre("5-6", "6-6.3", "6.3-10"));

    book = {{old}};
    EXPECT_TRUE(book.addRecorded(recording(5.5, 48'000), "a.wav", old.id)->replaced);
    EXPECT_THAT(outline(book.takes), ElementsAre("5.5-6.5"));
    EXPECT_THAT(book.takes[0].teile, ElementsAre(AudioPiece{"a.wav", 5.5}));
}

TEST(TakeBook, MergingJoinsTextsAndKeepsAnUnfinishedStatus)
{
    // The second take lies within the first, so the merged one must still end at 9 and not at 4.
    // The last take has no next one, and merging it fails.
    TakeBook book{{recognised(0, 9, {{"a", 0, 1}}), recognised(2, 4, {{"b", 2, 3}}), {.start = 10, .ende = 11}}};
    const QUuid id = book.takes[0].id;
    EXPECT_FALSE(book.mergeWithNext(book.takes[2].id));

    ASSERT_TRUE(book.mergeWithNext(id));
    EXPECT_EQ(book.takes[0].accessibilityText(1), "Take 1, 0:00 bis 0:09, a b, 2 Wörter");
    ASSERT_TRUE(book.mergeWithNext(id));
    EXPECT_EQ(book.takes[0].accessibilityText(1), "Take 1, 0:00 bis 0:11, a b, wartet auf Erkennung");
}

TEST(TakeBook, TypedTextSurvivesAMergeAndALaterTrim)
{
    // The typed part has no words. A trim that rebuilt the text from the words would leave only
    // "erkannt".
    TakeBook book{{recognised(0, 4, {{"erkannt", 0, 1}}), {.start = 4, .ende = 8, .text = " getippt\n"}}};
    book.mergeWithNext(book.takes[0].id);
    book.add({.start = 7, .ende = 9});
    EXPECT_THAT(outline(book.takes), ElementsAre("0-7 erkannt getippt", "7-9"));
}

TEST(TakeBook, ACorrectionIsStillHeardAfterItIsMergedWithWhatItCutApart)
{
    const AudioPiece first{"Take 2025-03-14 10-00-00.wav", 0};
    const AudioPiece correction{"Take 2025-03-14 10-00-00 2.wav", 2};
    TakeBook book{{{.start = 0, .ende = 6, .teile = {first}}}};
    book.add({.start = 2, .ende = 4, .teile = {correction}});
    // The correction is merged with the part to its right first. That part still plays the first
    // file, yet the correction has to stay on top of it, and the first file must be listed only
    // once.
    book.mergeWithNext(book.takes[1].id);
    book.mergeWithNext(book.takes[0].id);

    const FreeTake& take = book.takes[0];
    EXPECT_THAT(take.teile, ElementsAre(first, correction));
    // The arguments are the lengths of the files in seconds. A later piece covers an earlier one,
    // so file 0 is heard up to 2 and again from 4.
    EXPECT_EQ(take.audibleSpans({6, 2}), (QList<FreeTake::Span>{{0, 0, 2}, {1, 2, 4}, {0, 4, 6}}));
    const auto load = loaderOf({{first.datei, {1, 2, 3, 4, 5, 6}}, {correction.datei, {9, 9}}});
    EXPECT_THAT(*TakeBook::clip(take, 1, load), ElementsAre(1, 2, 9, 9, 5, 6));
}

TEST(TakeBook, ATakeAdoptsOnlyTheWordsThatAreHeard)
{
    // Words are timed within their own file and move by its film start: B at 0.5 comes to 12.5.
    // The b of the first file would lie at 12 to 13, where the second file is heard from 12 to 14,
    // so it is dropped.
    const Transcript first{"a, b c", {{"a,", 0, 1}, {"b", 2, 3}, {"c", 4, 5}}};
    const Transcript correction{"B", {{"B", 0.5, 1}}};
    FreeTake take{.start = 10, .ende = 16, .teile = {{"1.wav", 10}, {"2.wav", 12}}};
    take.adopt({first, correction}, {6, 2});
    EXPECT_EQ(take.text, "a, B c");
    EXPECT_THAT(outline(take.woerter), ElementsAre("10-11 a,", "12.5-13 B", "14-15 c"));

    // Only the seconds 5 to 6 of the file are heard here, and its last word ends at 5. The old
    // text gives way even to an empty one.
    take = {.start = 15, .ende = 16, .teile = {{"1.wav", 10}}, .text = "alt"};
    take.adopt({first}, {6});
    EXPECT_EQ(take.text, "");
}

TEST(TakeBook, ATextKeepsItsWordsWhileItSaysTheSameAndGetsThemBackWhenItDoesAgain)
{
    const QList<TimedWord> words{{"Der", 0, 0.5}, {"Hafen.", 0.6, 1}};
    TakeBook book{{recognised(0, 2, words), {.start = 2, .ende = 3, .text = "getippt"}}};
    const QUuid id = book.takes[0].id;
    const auto wordsAfter = [&](const QString& text) {
        book.setText(id, text);
        return book.takes[0].woerter.size();
    };
    // Blanks do not count in the comparison, but the text is stored just as it was typed. A
    // missing full stop does count and takes the words away.
    EXPECT_EQ(wordsAfter(" Der  Hafen.\n"), 2);
    EXPECT_EQ(book.takes[0].text, " Der  Hafen.\n");
    EXPECT_EQ(wordsAfter("Der Hafen"), 0);
    EXPECT_EQ(wordsAfter("Der Hafe"), 0);
    EXPECT_EQ(wordsAfter("Der Hafen."), 2);
    EXPECT_EQ(book, TakeBook{book.takes}) << "what was heard is no part of the book's value";

    // The merge changes the audio, so the words heard before it must not return.
    EXPECT_EQ(wordsAfter("Anders."), 0);
    book.mergeWithNext(id);
    EXPECT_EQ(wordsAfter("Der Hafen."), 0) << "for other audio";
}

TEST(TakeBook, WordsAreJoinedWithoutABlankBeforeClosingMarks)
{
    EXPECT_EQ(TakeBook::join({{"Hallo"}, {","}, {" \t"}, {" (so"}, {"es)"}, {"…"}}), "Hallo, (so es)…");
}

TEST(TakeBook, LongTakesBecomeOneSectionPerSentence)
{
    // The arguments 12 and 2 are the length a take must exceed to be divided and the least length
    // of a section. Ending at 1.5, the first sentence is too short and joins the next. The first
    // section begins with the take and the last ends with it, not with their words.
    const auto sections = [](double firstEnd, double takeEnd) {
        const QList<TimedWord> words{{"Eins.", 0.5, firstEnd}, {"Zwei", 3.2, 4}, {"Drei.", 4.1, 9}, {"Vier", 10, 29}};
        return outline(TakeBook{{recognised(0, takeEnd, words)}}.segments(12, 2));
    };
    EXPECT_THAT(sections(3, 30), ElementsAre("0-3 Eins.", "3.2-9 Zwei Drei.", "10-30 Vier"));
    EXPECT_THAT(sections(1.5, 30), ElementsAre("0-9 Eins. Zwei Drei.", "10-30 Vier"));
    EXPECT_THAT(sections(3, 12), ElementsAre("0-12 Eins. Zwei Drei. Vier"));

    // The blank take starts earlier but gets neither a section nor a number.
    const TakeBook book{{{.start = 5.04, .ende = 5.3, .text = "kurz"}, {.start = 1, .ende = 2, .text = " "}}};
    EXPECT_EQ(book.segments(12, 2), (Script{{.szene = "s01", .start = 5, .ende = 5.5, .text = "kurz"}}));
}

TEST(TakeBook, TheTrackLaysEveryTakeAtItsFilmTime)
{
    const auto load = loaderOf({{"a", {1, 2, 3, 4}}});
    // The track starts at film time 0, so the first take loses its two samples before that and
    // gives only the 3. The second enters its file at 3 - 1 = 2, plays 3 and 4 and is silent once
    // the file has ended.
    TakeBook book{{{.start = -2, .ende = 1, .teile = {{"a", -2}}}, {.start = 3, .ende = 6, .teile = {{"a", 1}}}}};
    EXPECT_THAT(*book.track(1, load), ElementsAre(3, 0, 0, 3, 4, 0));
    EXPECT_TRUE(TakeBook().track(1, load)->empty());

    // Pieces this far away are simply not heard, and the take they belong to is silent.
    book.takes[0].teile = {{"a", -1e300}, {"a", 1e300}};
    EXPECT_THAT(*book.track(1, load), ElementsAre(0, 0, 0, 3, 4, 0));
    book.takes[0].teile = {{"b", 0}};
    EXPECT_EQ(errorOf(book.track(1, load)), "b fehlt");
    // The piece still names the missing file, so this error has to win over the one from the
    // loader.
    book.takes[0].start = -1e300;
    EXPECT_EQ(errorOf(book.track(1, load)), "Die Zeitangaben eines Takes sind zu groß.");
}

TEST(TakeBook, ReadsItsOwnFormAndNothingThatLacksAPart)
{
    // The keys stand in alphabetical order, as QJsonObject keeps them; otherwise the comparison
    // byte by byte below would fail.
    const QByteArray stored = R"({"takes":[{"ende":2.5,"id":"0B7E9A2C-51D3-4F7A-8C11-2E6D90AB34FF","start":1,)"
                              R"("status":"fertig","teile":[{"datei":"a.wav","filmStart":1}],"text":"Tür",)"
                              R"("woerter":[{"ende":2,"start":1.5,"text":"Tür"}]}]})";
    const std::optional<TakeBook> book = TakeBook::fromJson(parseJson(stored));
    ASSERT_TRUE(book);
    EXPECT_EQ(compactJson(book->toJson()), stored);

    const auto with = [&](const char* before, const char* after) {
        return TakeBook::fromJson(parseJson(QByteArray(stored).replace(before, after)));
    };
    // An unknown key and an error of null are passed over, while an error of another type than
    // text makes the whole book unreadable.
    EXPECT_EQ(with(R"("status")", R"("fehler":null,"neu":1,"status")"), book);
    EXPECT_EQ(with(R"("status")", R"("fehler":"kaputt","status")")->takes[0].fehler, "kaputt");
    EXPECT_FALSE(with(R"("status")", R"("fehler":3,"status")"));
    EXPECT_FALSE(with("fertig", "bereit"));
    EXPECT_FALSE(with("0B7E", "XB7E"));
    EXPECT_FALSE(with("filmStart", "anfang"));
    EXPECT_FALSE(with("2.5", R"("2.5")"));
    // Film times from nowhere: not a number, before 0:00, or beyond any film.
    for (const char* time : {"1e300", "-1e300", "-0.5", "86401"}) {
        // The comma in the pattern tells the start of the take from that of the word, which is
        // 1.5.
        EXPECT_FALSE(with(R"("start":1,)", (QByteArray(R"("start":)") + time + ",").constData())) << time;
        EXPECT_FALSE(with(R"("ende":2.5)", (QByteArray(R"("ende":)") + time).constData())) << time;
        EXPECT_FALSE(with(R"("filmStart":1)", (QByteArray(R"("filmStart":)") + time).constData())) << time;
        EXPECT_FALSE(with(R"("start":1.5)", (QByteArray(R"("start":)") + time).constData())) << time;
    }
}

} // namespace velisto
