/*
 * Checks the arithmetic behind the length lights, the measured pace of speech and the word
 * comparison. The helpers build takes of a given length and print a comparison as one line, so
 * that each expectation shows its numbers or runs directly.
 */
#include "ai/CharBudget.h"
#include "ai/WordDiff.h"
#include "support/Support.h"

namespace velisto {
namespace {

FreeTake spoken(int characters, double seconds)
{
    FreeTake take;
    take.ende = seconds;
    take.text = QString(characters, 'x');
    return take;
}

/// Removed runs as [-…], added ones as [+…].
QString marked(const QString& before, const QString& after)
{
    QStringList runs;
    for (const auto& [text, kind] : WordDiff::diff(before, after))
        runs.append(kind == WordDiff::Kind::same ? text : (kind == WordDiff::Kind::added ? "[+" : "[-") + text + "]");
    return runs.join(' ');
}

TEST(CharBudget, CountsWhatIsSpokenAndTurnsYellowBeforeRed)
{
    // Four letters, with the combining umlaut as one, a single gap for the whole run of blanks,
    // and one emoji despite its skin tone; the outer blanks don't count.
    EXPECT_EQ(CharBudget::count(" u\u0308ber\n\u00a0 👍🏽 "), 6);
    // 3.5 s × 14.5 = 50.75, rounded down.
    EXPECT_EQ(CharBudget::forWindow(12, 15.5, 14.5), 50);
    EXPECT_EQ(CharBudget::forWindow(0, 1e300, 16), std::numeric_limits<int>::max());

    EXPECT_EQ(CharBudget::light(QString(100, 'x'), 100), LengthLight::ok);
    EXPECT_EQ(CharBudget::light(QString(114, 'x'), 100), LengthLight::caution);
    EXPECT_EQ(CharBudget::light(QString(115, 'x'), 100), LengthLight::tooLong);
}

TEST(CharBudget, MeasuresThePaceFromTenSecondsOfSpeech)
{
    // The half-second take and the empty one don't count, which leaves 9.9 s and so no pace.
    EXPECT_EQ(CharBudget::measuredCPS({spoken(150, 9.9), spoken(9, 0.5), spoken(0, 5)}), std::nullopt);
    // 150 characters over 10 s, not the mean of the two paces; below, 30 and 5 a second are held
    // to the range from 8 to 22.
    EXPECT_EQ(CharBudget::measuredCPS({spoken(100, 4), spoken(50, 6), spoken(0, 5)}), 15);
    EXPECT_EQ(CharBudget::measuredCPS({spoken(300, 10)}), 22);
    EXPECT_EQ(CharBudget::measuredCPS({spoken(50, 10)}), 8);
}

TEST(WordDiff, MarksRunsOfWordsWithTheRemovedOnesFirst)
{
    EXPECT_EQ(marked("a b c", "a x c"), "a [-b] [+x] c");
    EXPECT_EQ(marked("a  u\u0308\n", "a ü"), "a ü");
    // Punctuation belongs to its word, so "Ende" and "Ende." differ.
    EXPECT_EQ(marked("b Ende", "neu und b Ende."), "[+neu und] b [-Ende] [+Ende.]");
    EXPECT_EQ(marked("", ""), "");

    EXPECT_EQ(WordDiff::summary("ähm also gut", "also gut so"), "Gestrichen: ähm. Neu: so");
    EXPECT_EQ(WordDiff::summary("x a y z b", "a b"), "Gestrichen: x, y z");
    EXPECT_EQ(WordDiff::summary("a", " a"), "Keine Änderung");
    // A struck word that ends its sentence keeps one full stop before the new ones.
    EXPECT_EQ(WordDiff::summary("mit vielen Farben.", "mit Farbe."), "Gestrichen: vielen Farben. Neu: Farbe.");
}

TEST(WordDiff, ComparesHugeTextsWithoutAHugeTable)
{
    // A full table would need 10^10 cells. The three runs are the common "so", all that was
    // removed and all that was added.
    EXPECT_EQ(WordDiff::diff("so " + QString("a ").repeated(100'000), "so " + QString("b ").repeated(100'000)).size(),
              3);
}

} // namespace
} // namespace velisto
