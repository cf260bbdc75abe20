/*
 * Checks the life of a script: loading it from JSON with its limits and errors, turning plain text
 * into timed sections and back, and changing times afterwards. The edits return a script, so the
 * tests compare whole values or, through timesOf, just the pairs of start and end.
 */
#include "core/Segment.h"

#include "core/FormatTime.h"
#include "support/Support.h"

namespace velisto {

using testing::ElementsAre;

namespace {

QList<std::pair<double, double>> timesOf(const Script& script)
{
    QList<std::pair<double, double>> times;
    for (const Segment& section : script)
        times.append({section.start, section.ende});
    return times;
}

} // namespace

TEST(ScriptFile, LoadsLenientlyAndSortsStably)
{
    const TestFolder folder;
    // Both a and b start at 2 and keep their order from the file. A scene that is no string, null
    // hints and a list with a number in it read as empty, and an unknown key is ignored.
    const auto script = Segment::load(folder.write("s.json", R"([
        {"szene": "Ende", "start": 10, "ende": 12.5, "text": "c", "hinweise": ["leise"], "extra": 1},
        {"start": 2, "ende": 3, "text": "a", "hinweise": null},
        {"szene": 7, "start": 2, "ende": 4, "text": "b", "hinweise": ["x", 1]}])"));

    ASSERT_TRUE(succeeded(script));
    EXPECT_EQ(*script, (Script{{"", 2, 3, "a"}, {"", 2, 4, "b"}, {"Ende", 10, 12.5, "c", {"leise"}}}));
    EXPECT_EQ(script->last().id(), "Ende-10.0");
}

TEST(ScriptFile, SaysWhyAFileIsNoScript)
{
    // In the times case B stands first in the file and is the one named, though A starts earlier
    // and is wrong too. An end equal to the start is already refused. The tooLong case puts
    // exactly longestScript letters into the text, so the name A makes the one too many.
    const std::pair<QByteArray, Error> cases[] = {
        {"[]", Segment::LoadError::empty()},
        {"", Segment::LoadError::format()},
        {R"({"start": 1, "ende": 2, "text": ""})", Segment::LoadError::format()},
        {R"([{"start": 1, "ende": 2}])", Segment::LoadError::format()},
        {R"([{"start": "1", "ende": 2, "text": ""}])", Segment::LoadError::format()},
        {R"([{"szene": "B", "start": 5, "ende": 5, "text": ""}, {"szene": "A", "start": 2, "ende": 1, "text": ""}])",
         Segment::LoadError::times("B")},
        {R"([{"szene": "A", "start": 1, "ende": 2, "text": ")" + QByteArray(Segment::longestScript, 'x') + R"("}])",
         Segment::LoadError::tooLong(Segment::longestScript + 1)},
        {"[" + QByteArray(R"({"start": 1, "ende": 2, "text": ""},)").repeated(Segment::mostSections)
             + R"({"start": 1, "ende": 2, "text": ""}])",
         Segment::LoadError::tooMany(Segment::mostSections + 1)},
        // Counted before the values are read, so a million sections cost no more than the bytes of the file.
        {"[" + QByteArray("{},").repeated(999'999) + "{}]", Segment::LoadError::tooMany(1'000'000)},
    };
    const TestFolder folder;
    for (const auto& [bytes, error] : cases)
        EXPECT_EQ(errorOf(Segment::load(folder.write("s.json", bytes))), error.description) << bytes.left(80).data();
}

TEST(ScriptFile, HoldsAsManySectionsAsItMayWhateverTheirTextsHold)
{
    // Commas, brackets and quotes in texts are no borders between sections.
    const QByteArray section = R"({"szene": "a, [b]", "start": 1, "ende": 2, "text": "{\"c\", d}]"},)";
    const QByteArray full = "[" + section.repeated(Segment::mostSections - 1) + section.chopped(1) + "]";
    const TestFolder folder;
    const Result<Script> loaded = Segment::load(folder.write("s.json", full));
    ASSERT_TRUE(succeeded(loaded));
    EXPECT_EQ(loaded->size(), Segment::mostSections);
    EXPECT_EQ(loaded->first().text, R"({"c", d}])");
    EXPECT_TRUE(succeeded(Segment::checkLength(*loaded)));
    EXPECT_EQ(Segment::checkLength(*loaded + Script{loaded->first()}),
              fail(Segment::LoadError::tooMany(Segment::mostSections + 1)));
}

TEST(FormatTime, CutsSecondsRoundsTenthsAndCarriesIntoTheMinutes)
{
    // Whole seconds are cut, 59.96 to 0:59, while tenths are rounded first and carry, giving
    // 1:00.0. Negative times and NaN show as zero, and huge ones stop at 99999:59.
    const std::tuple<double, const char*, const char*> cases[] = {
        {-3, "0:00", "0:00.0"},    {NAN, "0:00", "0:00.0"},    {61.5, "1:01", "1:01.5"},
        {59.96, "0:59", "1:00.0"}, {3600, "60:00", "60:00.0"}, {1e300, "99999:59", "99999:59.9"},
    };
    for (const auto& [seconds, whole, tenths] : cases) {
        EXPECT_EQ(formatTime(seconds), whole);
        EXPECT_EQ(formatTime(seconds, true), tenths);
    }
}

TEST(PlainText, BecomesNamedAndTimedSectionsAndComesBack)
{
    // The name "verworfen" is lost because another name follows before any text. Lines of a
    // paragraph are joined with a space. The short texts last 2 seconds, the long one 2.5, with 1
    // second between sections. The unnamed last one is called 3 by its position, not 2.
    const Script script = Segment::fromPlainText("Hallo\r\n Welt\t\r\n\r\n# verworfen\n## Zwei \n\n"
                                                 + QString("u\u0308").repeated(37) + "\n\n\nSchluss");

    EXPECT_EQ(script, (Script{{"Abschnitt 1", 1, 3, "Hallo Welt"},
                              {"Zwei", 4, 6.5, QString("u\u0308").repeated(37)},
                              {"Abschnitt 3", 7.5, 9.5, "Schluss"}}));
    EXPECT_EQ(Segment::fromPlainText(Segment::plainText(script)), script);
    EXPECT_TRUE(Segment::fromPlainText(" \n\n# Nur ein Name\n").isEmpty());
}

TEST(Timing, FitsAScriptToTheFilm)
{
    const Script script{{"", 1, 3}, {"", 4, 6}};
    // The last end, 6, goes to 19.5, half a second before the film ends, so the times are
    // multiplied by 3.25 and rounded to tenths: 3 becomes 9.75 and then 9.8.
    EXPECT_THAT(timesOf(Segment::fitted(script, 20)), ElementsAre(std::pair(3.3, 9.8), std::pair(13.0, 19.5)));
    EXPECT_EQ(Segment::fitted(script, 1.5), script);
    // The factor is 9.5 / 1000 here, which would round the first end to 0; it is held 0.1 after
    // the start.
    EXPECT_EQ(Segment::fitted({{"", 0, 0.1}, {"", 1, 1000}}, 10).first().ende, 0.1);
}

TEST(Timing, SettingOneEdgeKeepsTheEndAfterTheStart)
{
    const Script script{{"", 2, 4}};
    EXPECT_THAT(timesOf(Segment::settingStart(script, 0, -2)), ElementsAre(std::pair(0.0, 4.0)));
    // The start is rounded to 7.3 and passes the old end at 4, so the end moves to one second
    // after it.
    EXPECT_THAT(timesOf(Segment::settingStart(script, 0, 7.26)), ElementsAre(std::pair(7.3, 8.3)));
    EXPECT_THAT(timesOf(Segment::settingEnd(script, 0, 1)), ElementsAre(std::pair(2.0, 2.1)));
    EXPECT_THAT(timesOf(Segment::settingEnd(script, 0, NAN)), ElementsAre(std::pair(2.0, 2.1)));
    EXPECT_EQ(Segment::settingEnd(script, 1, 9), script);
}

} // namespace velisto
