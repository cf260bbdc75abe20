/*
 * Builds sessions over a script or a take book, lets proposals, errors and decisions meet in them,
 * and writes the accepted texts back. applyChanges returns the changes that undo it, which the
 * tests apply in turn to see the old state return. Between building a session and applying it they
 * move the sections about, because positions may no longer fit by then.
 */
#include "ai/LektoratSession.h"

#include "support/Support.h"

namespace velisto {
namespace {

using testing::ElementsAre;
using Decision = LektoratSession::Decision;

LektoratSession sessionOver(const Script& script)
{
    return {LektoratSession::Source::script, LektoratSession::inputs(script), 16};
}

QStringList textsOf(const auto& sections)
{
    QStringList texts;
    for (const auto& section : sections)
        texts.append(section.text);
    return texts;
}

TEST(LektoratSession, KeepsProposalsErrorsAndDecisionsApart)
{
    LektoratSession session =
        sessionOver({{"a", 0, 1, "A", {}}, {"b", 1, 2, "B", {}}, {"c", 2, 3, "C", {}}, {"d", 3, 4, "D", {}}});
    session.fail({"a"}, "früher");
    // "a" loses its earlier error through the proposal, and "fremd" belongs to no section and is
    // passed over.
    session.fill({{"a", {"A2", "kürzer"}}, {"b", {"B2", ""}}, {"fremd", {"x", ""}}});
    // "b" already has a proposal, so only "c" takes the error.
    session.fail({"b", "c"}, "kaputt");
    EXPECT_FALSE(session.items[0].fehler || session.items[1].fehler);
    EXPECT_EQ(session.items[2].fehler, "kaputt");

    // "d" has no proposal that could be accepted and stays open; accepting all then leaves the
    // rejected "b" alone.
    session.accept("d");
    session.reject("b");
    session.acceptAll();
    EXPECT_EQ(session.items[1].decision, Decision::verworfen);
    EXPECT_EQ(session.items[3].decision, Decision::offen);
    EXPECT_THAT(textsOf(session.accepted()), ElementsAre("A2"));

    // An own text counts as accepted, even an empty one or one without a proposal, and "b" can
    // still be accepted after its rejection.
    session.edit("a", "");
    session.accept("b");
    session.edit("c", "eigen");
    EXPECT_THAT(textsOf(session.accepted()), ElementsAre("", "B2", "eigen"));
}

TEST(LektoratSession, TellsSectionsWithEmptyOrRepeatedNamesApartEvenAfterTheScriptHasMoved)
{
    Script script{{"x", 0, 1, "gleich", {}},
                  {"x", 1, 2, "gleich", {"leise"}},
                  {"", 2, 3, "drei", {}},
                  {"x#2", 3, 4, "vier", {}},
                  {"weg", 4, 5, "fünf", {}}};
    LektoratSession session = sessionOver(script);
    QStringList ids;
    for (const LektoratSession::Item& item : session.items)
        ids.append(item.input.id);
    // The repeated "x" are numbered by position. The second would become "x#2", but a section
    // really has that name, so it gets a further "#" in front.
    ASSERT_THAT(ids, ElementsAre("x#1", "#x#2", "#3", "x#2", "weg"));
    for (const QString& id : ids.sliced(1))
        session.edit(id, "neu " + id);

    // Everything moves down by one, one section changes its start and text, and one disappears.
    // Three of the four edits therefore still find their section.
    script.prepend({"", -1, 0, "davor", {}});
    script[4] = {"x#2", 3.5, 4, "inzwischen anders", {}};
    script.removeLast();
    const Script before = script;
    const QList<TextChange> back = applyChanges(script, session.accepted(), NewerText::replace);

    EXPECT_THAT(textsOf(script), ElementsAre("davor", "gleich", "neu #x#2", "neu #3", "neu x#2"));
    EXPECT_EQ(applyChanges(script, back, NewerText::keep).size(), 3);
    // Undoing restores "inzwischen anders", the text found on applying, and not the one the
    // session was built from.
    EXPECT_EQ(script, before);
}

TEST(LektoratSession, FindsTakesByIdentityAndGivesThemTheirWordsBack)
{
    TakeBook book{{{}, {}, {}}};
    book.takes[1].text = "alt";
    book.takes[1].woerter = {{"alt", 1, 2}};
    LektoratSession session(LektoratSession::Source::takes, LektoratSession::inputs(book), 16);
    session.edit("t02", "neu");
    session.edit("t03", "auch neu");

    book.takes.prepend({});
    // The take with "alt" stands at index 2 since another was put in front.
    const FreeTake original = book.takes[2];
    const QList<TextChange> back = applyChanges(book, session.accepted(), NewerText::replace);
    EXPECT_THAT(textsOf(book.takes), ElementsAre("", "", "neu", "auch neu"));
    // The word times belong to the old text and must not outlive it.
    EXPECT_TRUE(book.takes[2].woerter.isEmpty());

    book.takes[3].text = "von Hand";
    // Keeping newer text spares the take changed by hand, while the untouched one gets its text
    // and words back.
    applyChanges(book, back, NewerText::keep);
    EXPECT_EQ(book.takes[2], original);
    EXPECT_EQ(book.takes[3].text, "von Hand");
}

} // namespace
} // namespace velisto
