/*
 * Checks that a take book survives saving and loading, and that an export cuts the takes out of
 * their sound files. A book names each file with the film time of its first sample, so a sound's
 * place in the film is that time plus its place in the file. An export writes the takes, one track
 * from film time zero and a list.
 */
#include "recording/FreeStore.h"

#include "base/Json.h"
#include "support/Sound.h"
#include "support/Support.h"

namespace velisto {

namespace {

using testing::ElementsAre;

class FreeStoreTest : public testing::Test {
protected:
    TestFolder folder;
    FreeStore store = FreeStore::inside(folder.path());
};

} // namespace

TEST_F(FreeStoreTest, ReadsBackWhatItSavedAndRefusesWhatIsNoBook)
{
    EXPECT_EQ(store.load(), TakeBook());

    // Neither 0.1 nor 1.0 / 3 is exact in binary, so comparing equal shows that the numbers lose
    // no digit on the way.
    const TakeBook book{{{.start = 0.1, .ende = 1.0 / 3, .teile = {{"a.wav", 0.1}}, .text = "und/oder"}}};
    ASSERT_TRUE(succeeded(store.save(book)));
    EXPECT_EQ(store.load(), book);

    folder.write("Frei/takes.json", "[]");
    EXPECT_FALSE(store.load());
}

TEST_F(FreeStoreTest, ExportsEachTakeTheTrackAndTheList)
{
    sound::write(folder / "Frei/a.wav", sound::clicks(4, {0.5, 2.25, 3.5}));
    // The first take uses file seconds 2 to 3, so of the clicks only 2.25 is in it, at 0.25. The
    // second uses 0 to 2.5, and its clicks at 0.5 and 2.25 lie at film 5.5 and 7.25.
    const TakeBook book{{{.start = 2, .ende = 3, .teile = {{"a.wav", 0}}, .text = "eins"},
                         {.start = 5, .ende = 7.5, .teile = {{"a.wav", 5}}}}};
    ASSERT_EQ(store.exportTo(book, folder / "Export"), 2);

    EXPECT_THAT(folder.entries("Export"),
                testing::UnorderedElementsAre("take01.wav", "take02.wav", "Spur ab 0-00.wav", "takes-liste.json"));
    const auto near = [](double seconds) { return testing::DoubleNear(seconds, 0.001); };
    const sound::Samples first = sound::read(folder / "Export/take01.wav");
    EXPECT_EQ(first.size(), 48'000);
    EXPECT_THAT(sound::onsets(first), ElementsAre(near(0.25)));
    EXPECT_THAT(sound::onsets(sound::read(folder / "Export/Spur ab 0-00.wav")),
                ElementsAre(near(2.25), near(5.5), near(7.25)));
    EXPECT_EQ(compactJson(*readJson(folder / "Export/takes-liste.json")),
              R"([{"datei":"take01.wav","dauer":1,"filmzeit":2,"text":"eins"},)"
              R"({"datei":"take02.wav","dauer":2.5,"filmzeit":5,"text":""}])");
}

TEST_F(FreeStoreTest, AnExportStopsAtAFileOfAnotherRateAndWritesNoList)
{
    sound::write(folder / "Frei/a.wav", sound::tone(1));
    sound::write(folder / "Frei/b.wav", sound::tone(1), 44'100);
    const TakeBook book{{{.ende = 1, .teile = {{"a.wav", 0}}}, {.start = 1, .ende = 2, .teile = {{"b.wav", 1}}}}};

    EXPECT_EQ(store.exportTo(book, folder / "Export").error(), FreeStore::ExportError::rate("b.wav"));
    // The first take was written before b.wav was reached, and it stays.
    EXPECT_THAT(folder.entries("Export"), ElementsAre("take01.wav"));
}

TEST_F(FreeStoreTest, NoNameLeadsOutOfTheFolder)
{
    const QString outside = sound::write(folder / "geheim.wav", sound::tone(1));
    // Makes the Frei folder, without which ../geheim.wav might lead nowhere anyway.
    ASSERT_TRUE(succeeded(store.save({})));
    // The first two names point to a real sound, so following either would give the export
    // something to write.
    const TakeBook book{{{.ende = 1, .teile = {{"../geheim.wav", 0}, {outside, 0}, {"fehlt.wav", 0}}}}};

    EXPECT_EQ(store.exportTo(book, folder / "Export").error(), FreeStore::ExportError::noAudio());
    EXPECT_THAT(folder.entries(), testing::Not(testing::Contains("Export")));
}

} // namespace velisto
