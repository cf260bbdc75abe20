/*
 * Checks both ends of asking a language model for a description of the music: the text that is
 * sent and what is accepted from the answer.
 */
#include "music/MusicIdea.h"

#include "support/Support.h"

namespace velisto {

TEST(MusicIdea, TakesTheDescriptionFromJsonOrAShortPlainAnswer)
{
    // JSON wins over the text around it, so an empty prompt yields nothing although "calm piano"
    // stands before it. An answer of 401 characters is too long.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {R"(Gern: ```json {"prompt": " calm piano "}```)", "calm piano"},
        {" \"warm strings, 80 BPM\"\n", "warm strings, 80 BPM"},
        {R"(calm piano {"prompt": ""})", std::nullopt},
        {"{}", std::nullopt},
        {R"({"abschnitte": []})", std::nullopt},
        {R"({"mood": "calm piano"})", std::nullopt},
        {QString("x").repeated(401), std::nullopt},
    };
    for (const auto& [answer, description] : cases)
        EXPECT_EQ(MusicIdea::parse(answer), description) << answer;
}

TEST(MusicIdea, SendsTheSpokenTextOnOneLineAndWithinItsLimit)
{
    // 95.6 seconds are cut to 1:35, not rounded. "Am Hafen" has 8 characters and just fits, while
    // a limit of 7 in the next line cuts it and adds an ellipsis.
    EXPECT_EQ(MusicIdea::user(" Am\n\nHafen ", 95.6, 8), "Länge des Films: 1:35\n\nSprechertext:\nAm Hafen");
    EXPECT_TRUE(MusicIdea::user("Am Hafen", 0, 7).endsWith("\nAm Hafe …"));
}

} // namespace velisto
