/*
 * Checks how the music is turned down under speech and faded out, how its settings are stored, and
 * which files are offered. From the spans of speech and the length of the film, ramps() works out
 * a list of volume changes, which the first test compares number by number. Settings go through
 * save and load in a folder of their own, and whatever load cannot use ends as the default bed.
 */
#include "music/MusicBed.h"

#include "support/Support.h"

#include <QFile>

namespace velisto {
namespace {

using Ramps = QList<MusicBed::Ramp>;

TEST(MusicBed, DucksUnderSpeechAndFadesOutAtTheEnd)
{
    const MusicBed bed{.volume = 1, .under = 0.25F};
    // A ramp reads as start, duration, level before and level after. The fade takes the last 2
    // seconds, so it starts at 58 in a film of 60, and a ramp around speech takes 0.4 seconds.
    // Speech from 10 is therefore announced at 9.6. The pause from 12 to 13 is bridged, while the
    // one from 12 to 13.01 gets a ramp up at 12 and one down at 12.61. Ramps are cut at the start
    // of the film and at the start of the fade, if need be to a duration of 0.
    const struct {
        const char* what;
        QList<SpeechSpan> speech;
        double length;
        Ramps ramps;
    } cases[] = {
        {"no speech", {}, 60, {{58, 2, 1, 0}}},
        {"a film shorter than the fade", {}, 1.5, {{0, 1.5, 1, 0}}},
        {"a pause of one second is bridged, in any order; empty spans are ignored",
         {{13, 15}, {30, 30}, {10, 12}},
         60,
         {{9.6, 0.4, 1, 0.25}, {15, 0.4, 0.25, 1}, {58, 2, 1, 0}}},
        {"a longer pause is not",
         {{10, 12}, {13.01, 15}},
         60,
         {{9.6, 0.4, 1, 0.25}, {12, 0.4, 0.25, 1}, {12.61, 0.4, 1, 0.25}, {15, 0.4, 0.25, 1}, {58, 2, 1, 0}}},
        {"speech from before the film", {{-3, 5}}, 60, {{0, 0, 1, 0.25}, {5, 0.4, 0.25, 1}, {58, 2, 1, 0}}},
        {"speech into the fade", {{0.2, 58}}, 60, {{0, 0.2, 1, 0.25}, {58, 2, 0.25, 0}}},
        {"speech after the film", {{70, 80}}, 60, {{58, 2, 1, 0}}},
        {"the fade wins over the ramps that reach into it",
         {{10, 57.9}, {59.5, 60}},
         60,
         {{9.6, 0.4, 1, 0.25}, {57.9, 0.1, 0.25, 1}, {58, 0, 1, 0.25}, {58, 2, 0.25, 0}}},
    };
    for (const auto& [what, speech, length, expected] : cases) {
        SCOPED_TRACE(what);
        const Ramps ramps = bed.ramps(speech, length);
        // This has to stop the test, as the loop below uses the same index in both lists.
        ASSERT_EQ(ramps.size(), expected.size());
        for (qsizetype i = 0; i < ramps.size(); ++i) {
            // Times come from sums such as 10 - 0.4 and may be off by a rounding error. The levels
            // are compared exactly.
            EXPECT_NEAR(ramps[i].at, expected[i].at, 1e-9);
            EXPECT_NEAR(ramps[i].duration, expected[i].duration, 1e-9);
            EXPECT_EQ(std::pair(ramps[i].from, ramps[i].to), std::pair(expected[i].from, expected[i].to));
        }
    }
}

TEST(MusicBed, NeverPlaysLouderThanItsFile)
{
    EXPECT_FLOAT_EQ(MusicBed().ramps({{5, 6}}, 60).first().to, 0.075F);
    // Levels outside 0 to 1 are clamped: 1e30 plays as 1, and -2 as 0.
    const MusicBed::Ramp down = MusicBed{.volume = 1e30F, .under = -2}.ramps({{5, 6}}, 60).first();
    EXPECT_EQ(std::pair(down.from, down.to), std::pair(1.0F, 0.0F));
}

TEST(MusicBed, IsStoredBesideTheRecordings)
{
    const TestFolder folder;
    const MusicBed bed{"Thema.mp3", 0.8F, 0.15F};
    // Neither "neu" nor "Aufnahmen" exists yet, so save has to create both.
    ASSERT_TRUE(succeeded(bed.save(OwnFolders{}, folder / "neu/Aufnahmen")));
    EXPECT_EQ(MusicBed::load(folder / "neu/Aufnahmen"), bed);
    // The levels are floats. Widened to double as they are, 0.8F would be written with a long tail
    // of digits instead of 0.8.
    EXPECT_EQ(contentsOf(folder / "neu/Aufnahmen/musik.json").simplified(),
              R"({ "file": "Thema.mp3", "under": 0.15, "volume": 0.8 })");

    // One bad or absent value discards the whole entry, and a file name must not lead out of its
    // folder.
    for (const char* unusable : {"", "[]", R"({"file": "a.mp3"})", R"({"volume": 1, "under": "leise"})",
                                 R"({"file": "../geheim.mp3", "volume": 0.5})"}) {
        folder.write("musik.json", unusable);
        EXPECT_EQ(MusicBed::load(folder.path()), MusicBed()) << unusable;
    }
}

TEST(MusicBed, ListsMusicFilesNewestFirst)
{
    const TestFolder folder;
    EXPECT_THAT(MusicBed::files(folder.path()), testing::IsEmpty());
    // The files are written within moments of each other, so each gets a time of its own, a minute
    // after the one before. The expected order c, a, b is not alphabetical in either direction.
    QDateTime modified = QDateTime::currentDateTime().addDays(-1);
    for (const QString name : {"b.opus", "a.MP3", "text.txt", "film.mp4", "c.flac"}) {
        // A file must be open for its time to be set, and ReadWrite leaves its content in place.
        QFile file(folder.write("Musik/" + name, "x"));
        modified = modified.addSecs(60);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFile::FileModificationTime));
    }
    EXPECT_THAT(MusicBed::files(folder.path()),
                testing::ElementsAre(folder / "Musik/c.flac", folder / "Musik/a.MP3", folder / "Musik/b.opus"));
}

} // namespace
} // namespace velisto
