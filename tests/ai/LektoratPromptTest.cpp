/*
 * Compares the prompts, the answer schema and the times of the stills with fixed expectations. The
 * user prompt shows all sections for context, but gives windows and budgets just for those to be
 * edited.
 */
#include "ai/LektoratPrompt.h"

#include "base/Json.h"
#include "support/Support.h"

namespace velisto {
namespace {

using testing::DoubleEq;
using testing::ElementsAre;

TEST(LektoratPrompt, TheSystemPromptHoldsTheStyleRulesAsTheyAre)
{
    EXPECT_EQ(LektoratPrompt::system("").size(), 1009 + 171);
    EXPECT_TRUE(LektoratPrompt::system(" knapp ").contains("Stilregeln:\n knapp \n\nAntworte nur mit JSON: {"));
    EXPECT_EQ(compactJson(LektoratPrompt::schema()),
              R"({"additionalProperties":false,"properties":{"abschnitte":{"items":{"additionalProperties":false,)"
              R"("properties":{"begruendung":{"type":"string"},"szene":{"type":"string"},"text":{"type":"string"}},)"
              R"("required":["szene","text","begruendung"],"type":"object"},"type":"array"}},)"
              R"("required":["abschnitte"],"type":"object"})");
}

TEST(LektoratPrompt, TheUserPromptGivesContextBudgetsAndNumberedStills)
{
    const QList<LektoratInput> all{{"a", "a", -1, 3.2, "Eins %1"},
                                   {"b", "b", 9, 8, "Zwei"},
                                   {"#3", "", 65.3, 66.8, "Drei"},
                                   {"d", "d", 70, 71, "Vier"}};

    // "a" lasts from -1 to 3.2, so 4.2 s × 14.5 = 60.9 gives 60 characters; "b" ends before it
    // starts and falls back to the minimum of 10. The still counts 3, 0, 1 become pictures 1–3, no
    // line at all, and picture 4. The "%1" must come through unfilled.
    EXPECT_EQ(LektoratPrompt::user(all, all.first(3), 14.5, {3, 0, 1}),
              R"(Ganzes Skript zum Zusammenhang (nicht alles bearbeiten):
[a 0:00.0–0:03.2] Eins %1
[b 0:09.0–0:08.0] Zwei
[#3 1:05.3–1:06.8] Drei
[d 1:10.0–1:11.0] Vier

Sprechtempo: etwa 14.5 Zeichen pro Sekunde.

Bitte diese Abschnitte lektorieren:

- szene: a
  zeitfenster: 4.2 s
  zeichenbudget: höchstens 60 Zeichen
  standbilder: Bild 1–3 aus diesem Zeitfenster
  text: Eins %1

- szene: b
  zeitfenster: 0.0 s
  zeichenbudget: höchstens 10 Zeichen
  text: Zwei

- szene: #3
  zeitfenster: 1.5 s
  zeichenbudget: höchstens 21 Zeichen
  standbilder: Bild 4 aus diesem Zeitfenster
  text: Drei
)");
}

TEST(LektoratPrompt, LongerWindowsGetMoreStills)
{
    // A reversed window gives its start, and 2 s give the middle. For 3 s the stills stand at 30
    // and 70 percent, for 6 s at 20, 50 and 80.
    EXPECT_THAT(LektoratPrompt::frameTimes(5, 4), ElementsAre(5));
    EXPECT_THAT(LektoratPrompt::frameTimes(10, 12), ElementsAre(11));
    EXPECT_THAT(LektoratPrompt::frameTimes(10, 13), ElementsAre(DoubleEq(10.9), DoubleEq(12.1)));
    EXPECT_THAT(LektoratPrompt::frameTimes(10, 16), ElementsAre(DoubleEq(11.2), 13, DoubleEq(14.8)));
}

} // namespace
} // namespace velisto
