/*
 * Checks which sections of one shared script are done, current or upcoming at a given time, and
 * where the reading position lies.
 */
#include "core/Reading.h"

#include "support/Support.h"

namespace velisto {

namespace {

const Script script{{"a", 2, 6}, {"b", 10, 12}, {"c", 12, 20}};

} // namespace

TEST(Reading, SectionsAreCurrentInTheGapBeforeThemAndNearTheirEdges)
{
    using enum SegState;
    // Two sections can be current at once: a ends at 6 but is still current at 6.3, when the gap
    // has already made b current.
    const std::pair<double, std::array<SegState, 3>> cases[] = {
        {0, {current, upcoming, upcoming}}, {6.3, {current, current, upcoming}}, {6.4, {done, current, upcoming}},
        {11.3, {done, current, upcoming}},  {11.5, {done, current, current}},    {99, {done, done, current}},
    };
    for (const auto& [time, states] : cases) {
        for (qsizetype i = 0; i < script.size(); ++i)
            EXPECT_EQ(Reading::state(script, i, time), states[i]) << "section " << i << " at " << time;
    }
}

TEST(Reading, TheTrackMovesThroughTextsAndGaps)
{
    const SegFrames frames{{0, {{0, 0, 500, 140}, {0, 20, 500, 100}}}, {1, {{0, 200, 500, 100}, {0, 240, 500, 50}}}};
    // At 4, half of the first text has passed, 20 to 70, plus 30. At 6 the track stands at 140,
    // the lower edge of the first frame; at 8, half of the gap, it is midway to 240, so 190. The
    // third section has no frame, hence no position at 13.
    const std::pair<double, std::optional<double>> cases[] = {{0, 20},  {1.9, 20}, {2, 20 + 30},      {4, 70 + 30},
                                                              {6, 140}, {8, 190},  {13, std::nullopt}};
    for (const auto& [time, position] : cases)
        EXPECT_EQ(Reading::trackPosition(script, frames, time, 50), position) << time;
}

} // namespace velisto
