/*
 * Checks that an exact option with a value counts, the first one winning, that empty list entries
 * vanish while spaces stay, and that configuring again replaces earlier values.
 */
#include "core/Snapshot.h"

#include "support/Support.h"

namespace velisto {

TEST(SnapshotSwitches, TheFirstExactOptionWithAValueCounts)
{
    Snapshot::configure({"velisto", "--snapshot-seiten", ",lesen,, takes,", "--snapshot", "a", "--snapshot", "b"});
    EXPECT_EQ(Snapshot::folder(), "a");
    EXPECT_EQ(Snapshot::only(), (QSet<QString>{"lesen", " takes"}));

    Snapshot::configure({"velisto", "--snapshot=a", "--snapshot"});
    EXPECT_FALSE(Snapshot::folder());
    EXPECT_FALSE(Snapshot::only());
}

} // namespace velisto
